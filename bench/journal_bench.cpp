// What the recovery journal costs the editor: processor time (of the whole
// process, so the journal's writer thread counts too) per edit, per paint
// motion and per pointer motion over the map with a button held, with the
// journal on and, as the yardstick in the same run, off. Run it in a folder
// on the disk the journals would live on: the state folder is made in the
// working folder.
//
// An edit is a key dispatched on the main screen (t, then KILL on the same
// OVERLAY cell, so each changes a cell): its redraw, its undo step and its
// journal record. A paint motion is a motion event of a Ctrl drag that
// paints the next cell of a row: a stroke of 64 of them is one step, whose
// record is made when the button goes up. Every 64 edits or motions the
// benchmark waits for the writer, so that the processor time of its writes
// and syncs falls inside the measurement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dispatch.h"
#include "editor_session.h"
#include "fieldplan.h"
#include "headless.h"
#include "history.h"
#include "map_screen.h"
#include "painting.h"
#include "recovery_journal.h"
#include "sample_data.h"
#include "type_choices.h"

namespace {

constexpr int editsPerRound = 64;

void setStateHome(const std::string& folder) {
#ifdef _WIN32
  _putenv_s("XDG_STATE_HOME", folder.c_str());
  _putenv_s("LOCALAPPDATA", folder.c_str());
#else
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
#endif
}

// The editor started on a sample scenario, on the OVERLAY plane. Journal
// off: the state folder would have to be made inside a regular file.
void start(bool journalOn) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::absolute("journal_bench");
  fs::remove_all(folder);
  fs::create_directories(folder);
  writeFileBytes((folder / "scen.dat").string(), sampleScenario());
  writeFileBytes((folder / "plain").string(), {1});
  setStateHome(journalOn ? (folder / "state").string() : (folder / "plain" / "state").string());
  headless::reset();
  std::vector<std::string> args = {"fieldplan", (folder / "scen.dat").string()};
  std::vector<char*> argv = {args[0].data(), args[1].data(), nullptr};
  if (startEditor(2, argv.data()) != keepRunning) std::abort();
  session.currentPlane = OverlayPlane;
}

InputEvent keyEvent(int16_t key) {
  InputEvent event;
  event.kind = KeyInput;
  event.x = event.y = -1;
  event.key = key;
  return event;
}

void BM_Edit(benchmark::State& state) {
  start(state.range(0) != 0);
  const InputEvent ti12 = keyEvent(0x1474), kill = keyEvent(0x256B);
  for (auto _ : state) {
    for (int i = 0; i < editsPerRound / 2; ++i) {
      dispatch(ti12, MainScreen);
      dispatch(kill, MainScreen);
    }
    drainJournal();
  }
  state.SetItemsProcessed(state.iterations() * editsPerRound);
  state.SetLabel(state.range(0) ? "journal on" : "journal off");
  resetEditorSession();
}
BENCHMARK(BM_Edit)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The current cell following the pointer, as a held left button drags it
// across the map: no edit, so the journal has nothing to do.
void BM_Motion(benchmark::State& state) {
  start(state.range(0) != 0);
  InputEvent motion;
  motion.kind = MouseInput;
  motion.buttons = 1;
  int step = 0;
  for (auto _ : state) {
    for (int i = 0; i < editsPerRound; ++i) {
      motion.x = static_cast<int16_t>(3 + 7 * (step % 64));
      motion.y = static_cast<int16_t>(3 + 7 * ((step / 64) % 64));
      motion.flags = step == 0 ? 0 : RepeatedInput;
      ++step;
      dispatch(motion, MainScreen);
    }
    drainJournal();
  }
  state.SetItemsProcessed(state.iterations() * editsPerRound);
  state.SetLabel(state.range(0) ? "journal on" : "journal off");
  resetEditorSession();
}
BENCHMARK(BM_Motion)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A Ctrl drag along one row of OVERLAY per 64 motions, the press on its
// first cell; the rows are painted with one brush, then the next time round
// with the other, so that every motion paints a cell.
void BM_PaintMotion(benchmark::State& state) {
  start(state.range(0) != 0);
  std::memset(session.planes[OverlayPlane], 0, sizeof(Plane));  // no cell holds a brush's value yet
  InputEvent motion;
  motion.kind = MouseInput;
  motion.buttons = 1;
  int stroke = 0;
  for (auto _ : state) {
    rememberBrush(OverlayPlane, (stroke / planeSide) % 2);
    for (int i = 0; i < editsPerRound; ++i) {
      motion.x = static_cast<int16_t>(3 + 7 * i);
      motion.y = static_cast<int16_t>(3 + 7 * (stroke % planeSide));
      motion.flags = static_cast<int16_t>(CtrlInput | (i == 0 ? 0 : RepeatedInput));
      dispatch(motion, MainScreen);
    }
    // The button up, as the main loop ends the stroke.
    endStroke();
    closeStep();
    ++stroke;
    drainJournal();
  }
  const int row = (stroke - 1) % planeSide;
  const uint8_t brush = overlayChoices[((stroke - 1) / planeSide) % 2].type;
  int painted = 0;
  for (int x = 0; x < planeSide; ++x) painted += session.planes[OverlayPlane][x][row] == brush;
  if (painted < planeSide) state.SkipWithError("a motion left its cell unpainted");
  state.SetItemsProcessed(state.iterations() * editsPerRound);
  state.SetLabel(state.range(0) ? "journal on" : "journal off");
  resetEditorSession();
}
BENCHMARK(BM_PaintMotion)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
