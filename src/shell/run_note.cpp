/*
 * Phrases what a run reports at its end and stores it in app.LastRun for the main menu.
 * FailureNote says "read" when the failed file's name equals the report's and "write" otherwise.
 * NoteCommitted commits the output slot first, then notes zero written or the commit's error under
 * the output's name.
 */
#include "shell/run_note.h"

#include <utility>

#include "shell/file_dialogs.h"

namespace quorvane {

std::string WrittenNote(std::string_view file, std::int64_t count, Written what) {
  const char* noun = what == Written::kOrders ? " order" : " line";
  // A count of 1 gives "1 order"; 0 and 37 take the plural.
  return std::string(file) + ": " + std::to_string(count) + noun + (count == 1 ? "" : "s") +
         " written";
}

std::string FailureNote(const FileError& failure, std::string_view report) {
  const char* verb = failure.file == report ? "cannot read \"" : "cannot write \"";
  return verb + failure.file + "\": " + failure.code.message();
}

void NoteRun(App& app, const FileError& failure, std::string_view report, std::string written) {
  app.LastRun = failure ? App::RunNote{FailureNote(failure, report), true}
                        : App::RunNote{std::move(written), false};
}

void NoteCommitted(App& app, std::string_view output, Written what) {
  FileError failure;
  if (!app.files.commit({kOutputSlot})) failure = {std::string(output), app.files.lastError()};
  NoteRun(app, failure, {}, WrittenNote(output, 0, what));
}

}  // namespace quorvane
