#include "manual/manual_build.h"

#include <optional>
#include <string>

#include "manual/manual_orders.h"
#include "manual/planet_list.h"
#include "manual/planet_orders_screen.h"
#include "manual/planet_walk.h"
#include "manual/purchase_loop.h"
#include "manual/purchase_state.h"
#include "manual/stop_index.h"
#include "orders/config_file.h"
#include "orders/orders_file.h"
#include "platform/keyboard.h"
#include "report/planet_report.h"
#include "report/report_line.h"
#include "shell/file_dialogs.h"
#include "shell/help.h"
#include "shell/run_note.h"
#include "shell/status_line.h"
#include "window/winput.h"

namespace quorvane {
namespace {

// The command field takes nothing but a blank, so these keys are all it answers to.
const std::string kCommandExitKeys = kEnter + kEsc + kTab;
const std::string kCommandExtExitKeys{static_cast<char>(kScanDown), static_cast<char>(kScanUp),
                                      static_cast<char>(kScanF1),   static_cast<char>(kScanHome),
                                      static_cast<char>(kScanEnd),  static_cast<char>(kScanPgDn),
                                      static_cast<char>(kScanPgUp), static_cast<char>(kScanF2)};

const std::string kNoPlanetToStop{"No Planet To Build At In Report!"};
const std::string kNotStored{"Purchases Not Stored In Report!"};
const std::string kNotWritten{" Could Not Be Written!"};  // after the file's name

// The states of the screen; each step handles one and says which comes next.
enum class Next { kWalkOn, kWalkBack, kCommand, kPurchase, kWriteOrders, kLeave };

class PlanetOrders {
 public:
  PlanetOrders(App& app, const std::string& reportName)
      : app_(app),
        report_(app.files, kReportSlot, reportName),
        walk_(report_),
        windows_(OpenOrdersWindows(app.screen)) {}

  Next Step(Next next) {
    switch (next) {
      case Next::kWalkOn:
        return WalkOn();
      case Next::kWalkBack:
        walk_.StepBack();
        return WalkOn();
      case Next::kCommand:
        return Command();
      case Next::kPurchase:
        return Purchase();
      case Next::kWriteOrders:
        return WriteOrders();
      case Next::kLeave:
        break;
    }
    return Next::kLeave;
  }

 private:
  // Walks to the next planet's ships section and shows the planet with its stored purchases.
  Next WalkOn() {
    const std::optional<PlanetStop> stop = walk_.NextStop();
    ResetListWindows(app_, windows_);
    if (!stop) {
      ManualBuildMessage(app_, kNoPlanetToStop);
      return Leave();
    }
    ShowPlanetLines(app_.screen, windows_, *stop);
    stopLine_ = stop->stopLine;
    purchaseLine_ = stop->purchaseLine;
    purchases_ = FreshPurchases(stop->spendableCredits, stop->startingCredits);
    if (purchaseLine_) LoadPurchases(purchases_, report_.ReadLine(*purchaseLine_));
    DrawPurchases(app_.screen, windows_, purchases_);
    return Next::kCommand;
  }

  Next Command() {
    PlaceCommandField(app_.screen, windows_);
    std::string text;
    std::string key;
    EditField(app_.screen, app_.keyboard, windows_.info, " ", kCommandExitKeys, kCommandExtExitKeys,
              1, text, key);
    switch (KeyOf(key)) {
      case Key::kTab:
        return Next::kPurchase;
      case Key::kF1:
        ShowHelp(app_);
        return Next::kCommand;
      case Key::kDown:
        return Next::kWalkOn;
      case Key::kUp:
        return Next::kWalkBack;
      case Key::kHome:
        return GoTo(0);
      case Key::kEnd:
        return GoTo(Stops().size() - 1);
      case Key::kPgDn:
        return GoTo(StopAfter());
      case Key::kPgUp:
        return GoTo(StopBefore());
      case Key::kF2:
        return PickFromList();
      case Key::kEnter:
        return Next::kWriteOrders;
      case Key::kEsc:
        return Leave();
      default:
        return Next::kCommand;
    }
  }

  // The stops of the walk, found the first time a key asks for them: the walk alone, with Down
  // and Up, never needs them.
  const StopIndex& Stops() {
    if (!stops_) stops_ = StopIndex::Build(report_);
    return *stops_;
  }

  // Stop i, reached as Down reaches it from the stop before: the walk reads on from where that
  // stop ended, and WalkOn leaves this planet and arrives there as Down does.
  Next GoTo(std::size_t i) {
    if (i >= Stops().size()) return Next::kCommand;  // no stop at all: nothing to go to
    walk_.MoveTo(Stops()[i].from);
    return Next::kWalkOn;
  }

  // The stops on either side of this one, in a circle as the walk goes; they are found by the
  // BuLine, so they are right even where Up has taken the walk to a stop of its own.
  std::size_t StopAfter() {
    const std::size_t next = Stops().FirstAtOrAfter(stopLine_ + 1);
    return next < Stops().size() ? next : 0;
  }
  std::size_t StopBefore() {
    const std::size_t here = Stops().FirstAtOrAfter(stopLine_);
    return here > 0 ? here - 1 : Stops().size() - 1;
  }

  // The list of every planet, on this one; Esc there leaves the screen as it was.
  Next PickFromList() {
    const std::size_t here = Stops().FirstAtOrAfter(stopLine_);
    const std::optional<std::size_t> picked = PickPlanet(app_, report_, Stops(), here);
    return picked ? GoTo(*picked) : Next::kCommand;
  }

  // The purchase loop, then the purchases into the planet's PurchaseLine: one record rewritten
  // in place. A block without a PurchaseLine, or a write that fails, keeps the player here.
  Next Purchase() {
    RunPurchaseLoop(app_, windows_, purchases_);
    if (!purchaseLine_) {
      ManualBuildMessage(app_, kNotStored);
      return Next::kCommand;
    }
    // A PurchaseLine that is itself a PlanetLine or a BuLine (a block with nothing between them
    // and its "Ex" line) stops being one once the record is stored over it, which moves the
    // walk's stops: they are found again when next asked for.
    const ReportLineKind kind = KindOf(report_.ReadLine(*purchaseLine_));
    if (kind == ReportLineKind::PlanetLine || kind == ReportLineKind::BuLine) stops_.reset();
    if (!report_.WriteLine(*purchaseLine_, StorePurchases(purchases_))) {
      ManualBuildMessage(app_, kNotStored);
    }
    return Next::kCommand;
  }

  // The build orders file and taldrex.cfg, written from what the report holds; Esc at the
  // prompt comes back to this planet as it was. Both files are made complete before either
  // replaces its old file; when one fails, neither changes.
  Next WriteOrders() {
    const FileDialogResult output = AskOutputFile(app_, kManualBuildOrdersPrompt);
    if (output.key == kEsc) {
      app_.files.close(kOutputSlot);
      return Next::kCommand;
    }
    ManualOrdersResult result;
    ConfigFile config(app_.files);
    {
      StatusProgress progress(app_, output.name);
      config.Open();  // a file that cannot be locked, read or used shows in the result
      OrdersFile orders(app_.files, kOutputSlot, output.name);
      result = WriteManualOrders(report_, orders, config, [&](std::int64_t read, std::int64_t all) {
        progress.Show(read, all);
      });
    }
    // Keys pressed while the writer worked must not act on the messages or the main menu.
    app_.keyboard.discardTypedKeys();
    CloseAllFiles(app_);
    NoteRun(app_, result.error, report_.name(),
            WrittenNote(output.name, result.orders.entries, Written::kOrders) +
                ", permanent items in " + config.name());
    if (result.ok()) {
      Beep(app_);
    } else if (result.error.file == config.name()) {
      ManualBuildMessage(app_, result.error.file + kNotWritten, ReasonOf(result.error.code));
    } else {
      WriteFailedBox(app_, ReasonOf(result.error.code));
    }
    CloseOrdersWindows(app_.screen, windows_);
    return Next::kLeave;
  }

  Next Leave() {
    CloseOrdersWindows(app_.screen, windows_);
    CloseAllFiles(app_);
    return Next::kLeave;
  }

  App& app_;
  PlanetReport report_;
  PlanetWalk walk_;
  OrdersWindows windows_;
  std::optional<StopIndex> stops_;
  std::int64_t stopLine_ = 0;  // the BuLine of the planet on screen
  std::optional<std::int64_t> purchaseLine_;
  PurchaseState purchases_;
};

void CloseMainScreen(App& app) {
  for (WindowHandle* h : {&app.BackgroundWindow, &app.TitleWindow, &app.MenuWindow}) {
    app.screen.CloseWindow(*h);
    *h = 0;
  }
}

}  // namespace

void RunManualBuild(App& app) {
  const FileDialogResult report = AskReportFile(app, kManualBuildReportPrompt);
  if (report.key == kEsc) return;
  app.screen.CloseWindow(report.window);
  CloseMainScreen(app);
  PlanetOrders orders(app, report.name);
  for (Next next = Next::kWalkOn; next != Next::kLeave;) next = orders.Step(next);
}

}  // namespace quorvane
