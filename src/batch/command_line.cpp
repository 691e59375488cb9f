#include "batch/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/planets_command.h"
#include "orders/unit_catalogue.h"
#include "platform/cp437.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "shell/file_dialogs.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "unknown"
#endif

namespace quorvane {
namespace {

const char kNoTerminal[] =
    "quorvane: the full-screen program needs a terminal on standard input and output; "
    "see quorvane --help for the commands that run without one\n";

// The unit names the command line takes, in catalogue order: each catalogue line's name in
// lower case (" Destroyer  ...." gives "destroyer").
std::vector<std::string> UnitNames() {
  std::vector<std::string> names;
  for (const CatalogueLine& line : kUnitCatalogue) {
    std::string name(line.text.substr(1, line.text.find(' ', 1) - 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.push_back(std::move(name));
  }
  return names;
}

// File names arrive as UTF-8, the way the program stores names on disk, and are held as code
// page 437 text, the way the screens hold typed names.
const CLI::Validator kFileName(
    [](std::string& name) -> std::string {
      if (name.empty()) return "a file name cannot be empty";
      std::optional<std::string> cp437 = Utf8ToCp437(name);
      if (!cp437) return "the name " + name + " has characters a file name here cannot have";
      name = std::move(*cp437);
      return {};
    },
    "");

// --report and --out of a subcommand, with the defaults of its prompts.
void AddFiles(CLI::App& command, BatchFiles& files, const FilePrompt& report,
              const FilePrompt& out) {
  files = {report.defaultName, out.defaultName};
  command.add_option("--report", files.report, "the planet report to read")
      ->transform(kFileName)
      ->type_name("FILE")
      ->capture_default_str();
  command.add_option("--out", files.out, "the file to write")
      ->transform(kFileName)
      ->type_name("FILE")
      ->capture_default_str();
}

// Runs the command and prints its line, if it has one, where it belongs. A signal that ends the
// command on the way removes the new files it was writing, so the old ones stand.
template <typename Command>
int RunAndPrint(const Command& command) {
  const SignalHandling signals(SignalScope::kBatch);
  FileSlots files;
  const BatchOutcome outcome = RunBatchCommand(files, command);
  if (outcome.line.empty()) return outcome.status;
  // The status tells how the command went; a line that cannot be printed does not change that.
  (void)std::fprintf(outcome.status == kExitSuccess ? stdout : stderr, "%s\n",
                     outcome.line.c_str());
  return outcome.status;
}

// The program's options and commands, and what the command line gave them.
class CommandLine {
 public:
  CommandLine();
  // Parses the arguments and runs what they ask for; returns the exit status.
  int Run(int argc, const char* const* argv);

 private:
  void AddQuick();
  void AddCommission();
  void AddOrders();
  void AddPlanets();
  int RunQuick();
  // A usage error in one line, with the help to read.
  int UsageError(const std::string& what) const;

  CLI::App program_{
      "QUORVANE writes the orders of a turn from the planet report. Without arguments it is the "
      "full-screen program; the commands below do the same work without a screen, for scripts.",
      "quorvane"};

  CLI::App* quickCommand_ = nullptr;
  QuickCommand quick_;
  std::string unit_;
  std::string extraArmies_ = "yes";
  int maxArmies_ = QuickBuildOptions{}.maxArmies;
  CLI::Option* extraArmiesOption_ = nullptr;
  CLI::Option* maxArmiesOption_ = nullptr;

  CLI::App* commissionCommand_ = nullptr;
  CommissionCommand commission_;
  std::string mode_ = "docked";

  CLI::App* ordersCommand_ = nullptr;
  OrdersCommand orders_;

  CLI::App* planetsCommand_ = nullptr;
  PlanetsCommand planets_;
  std::string format_ = "csv";
};

CommandLine::CommandLine() {
  program_.set_version_flag("--version", "quorvane " QUORVANE_VERSION);
  program_.footer(
      "File names are found regardless of letter case. Exit status: 0 written, 1 a file could "
      "not be read or written (nothing is changed when a file is refused), 2 bad usage.");
  AddQuick();
  AddCommission();
  AddOrders();
  AddPlanets();
}

void CommandLine::AddQuick() {
  quickCommand_ = program_.add_subcommand(
      "quick", "quick build: one unit type for every planet, into the build orders file");
  quickCommand_->add_option("--unit", unit_, "the unit every planet buys")
      ->required()
      ->transform(CLI::IsMember(UnitNames(), CLI::ignore_case));
  extraArmiesOption_ =
      quickCommand_
          ->add_option("--extra-armies", extraArmies_, "whether the credits left over buy armies")
          ->transform(CLI::IsMember({"yes", "no"}, CLI::ignore_case))
          ->capture_default_str();
  maxArmiesOption_ =
      quickCommand_->add_option("--max-armies", maxArmies_, "the most armies a planet holds")
          ->check(CLI::Range(0, 9999))
          ->capture_default_str();
  AddFiles(*quickCommand_, quick_.files, kQuickBuildReportPrompt, kQuickBuildOrdersPrompt);
}

void CommandLine::AddCommission() {
  commissionCommand_ = program_.add_subcommand(
      "commission", "fleet commissioning: the ships docked or being built, into commission orders");
  commissionCommand_->add_option("--mode", mode_, "the ships to commission")
      ->transform(CLI::IsMember({"docked", "building"}, CLI::ignore_case))
      ->capture_default_str();
  AddFiles(*commissionCommand_, commission_.files, kCommissionSourcePrompt,
           kCommissionDestinationPrompt);
}

void CommandLine::AddOrders() {
  ordersCommand_ = program_.add_subcommand(
      "orders", "the purchases stored in the report, into the build orders file and taldrex.cfg");
  AddFiles(*ordersCommand_, orders_.files, kManualBuildReportPrompt, kManualBuildOrdersPrompt);
}

void CommandLine::AddPlanets() {
  planetsCommand_ = program_.add_subcommand(
      "planets", "every planet of the report as a table on standard output, in CSV or JSON");
  planets_.report = kManualBuildReportPrompt.defaultName;
  planetsCommand_->add_option("--report", planets_.report, "the planet report to read")
      ->transform(kFileName)
      ->type_name("FILE")
      ->capture_default_str();
  planetsCommand_
      ->add_option("--format", format_, "csv (RFC 4180, a header row first) or json (an array)")
      ->transform(CLI::IsMember({"csv", "json"}, CLI::ignore_case))
      ->capture_default_str();
}

int CommandLine::Run(int argc, const char* const* argv) {
  try {
    program_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return program_.exit(e);  // --help, --version
    return UsageError(e.what());
  }
  if (quickCommand_->parsed()) return RunQuick();
  if (commissionCommand_->parsed()) {
    commission_.mode = mode_ == "building" ? CommissionMode::Building : CommissionMode::Docked;
    return RunAndPrint(commission_);
  }
  if (ordersCommand_->parsed()) return RunAndPrint(orders_);
  if (planetsCommand_->parsed()) {
    planets_.format = format_ == "json" ? PlanetsFormat::kJson : PlanetsFormat::kCsv;
    return RunAndPrint(planets_);
  }
  return UsageError("a command is needed: quick, commission, orders or planets");
}

// The unit's line of the unit menu, and the answers to the two questions after it.
int CommandLine::RunQuick() {
  const std::vector<std::string> names = UnitNames();
  const auto position = std::find(names.begin(), names.end(), unit_) - names.begin() + 1;
  quick_.options = OptionsForMenuPosition(static_cast<int>(position));
  quick_.options.extraArmies = extraArmies_ == "yes";
  quick_.options.maxArmies = quick_.options.extraArmies ? maxArmies_ : 0;
  // Army spends every credit on armies anyway, so the screen does not ask about extra armies;
  // and the maximum is asked only when they are wanted.
  if (quick_.options.unit == UnitCode::Army && extraArmiesOption_->count() > 0) {
    return UsageError("--extra-armies does not apply to --unit army");
  }
  if (!quick_.options.extraArmies && maxArmiesOption_->count() > 0) {
    return UsageError("--max-armies applies only with --extra-armies yes");
  }
  return RunAndPrint(quick_);
}

int CommandLine::UsageError(const std::string& what) const {
  std::string help = "quorvane";
  for (const CLI::App* command : program_.get_subcommands()) help += " " + command->get_name();
  (void)std::fprintf(stderr, "quorvane: %s; see %s --help\n", what.c_str(), help.c_str());
  return kExitUsage;
}

}  // namespace

std::optional<int> RunCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) {
    if (StandardStreamsAreTerminals()) return std::nullopt;
    (void)std::fputs(kNoTerminal, stderr);
    return kExitUsage;
  }
  return CommandLine().Run(argc, argv);
}

}  // namespace quorvane
