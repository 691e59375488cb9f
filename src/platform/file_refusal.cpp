// The messages of the program's own file refusals.
#include "platform/file_refusal.h"

#include <string>

namespace quorvane {
namespace {

// This category gives each FileRefusal value its message.
class Category final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quorvane file"; }
  std::string message(int value) const override {
    switch (static_cast<FileRefusal>(value)) {
      case FileRefusal::kIsTheReport:
        return "it is the planet report";
      case FileRefusal::kIsTaldrexCfg:
        return "it is taldrex.cfg";
      case FileRefusal::kInUse:
        return "another quorvane is writing it";
      case FileRefusal::kChangedWhileRead:
        return "it changed while it was read";
    }
    // Any int can be cast to the enum, so a value outside it falls out of the switch to this
    // general reason.
    return "refused";
  }
};

}  // namespace

const std::error_category& FileRefusalCategory() {
  // Error codes compare categories by address, so every FileRefusal code must share this one
  // instance, made once on first use.
  static const Category category;
  return category;
}

}  // namespace quorvane
