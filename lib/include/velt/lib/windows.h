// Text windows and direct screen output: the six screen primitives that
// write into the cell memory, the window stack built on them, and the
// plain text output at the text cursor.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "velt/platform/platform.h"

namespace velt {

inline constexpr int kMaxWindows = 30;
inline constexpr int kSaveStoreCells = 8000;

// Code page 437 frame characters and shade used by the screens.
inline constexpr unsigned char kShade = 178;
inline constexpr unsigned char kBlank = ' ';

struct WindowEntry {
  int row = 0, col = 0, rows = 0, cols = 0;
  int attr = 0, border = 0, shadow = 0;
  int saveOffset = 0;
};

// What a program sets its console up with.
struct ConsoleOptions {
  int saveCells = kSaveStoreCells;  // the size of the windows' save store
  int monoFirstColour = 15;         // FgColor[0] of the monochrome colour table
};

// The screen library's run state for one program: the machine underneath,
// the window stack with its save store, the text cursor and colours, the
// colour tables and the mouse settings.
struct Console {
  explicit Console(Platform& platform, ConsoleOptions setUp = {});

  Platform& plat;
  const ConsoleOptions options;

  // Window stack: entries 1..30 (entry 0 unused), count of open windows.
  std::array<WindowEntry, kMaxWindows + 2> windows{};
  int windowCount = 0;
  std::vector<Cell> saveStore;

  // Text output (the cursor and the current text colours).
  int cursorRow = 1, cursorCol = 1;
  int textFg = 7, textBg = 0;

  // Colour tables and the monochrome switches.
  std::array<int, 8> FgColor{};
  std::array<int, 8> BgColor{};
  bool MonoColors = false;
  bool monoDisplay = false;
  int lastMonoBackdropAttr = -1;

  // Mouse.
  bool mouseActive = false;
  float MouseDelay = 0;
};

// ---- screen primitives (1-based coordinates) ------------------------------
void QPRINT(Console& con, int row, int col, std::string_view text, int attr);
void QPRINTC(Console& con, int row, int left, int right, std::string_view text, int attr);
void QFILL(Console& con, int row, int col, int rows, int cols, int ch, int attr);
void QATTR(Console& con, int row, int col, int rows, int cols, int attr);
void QSAVE(Console& con, int row, int col, int rows, int cols, int saveIndex);
void QREST(Console& con, int row, int col, int rows, int cols, int saveIndex);

// ---- windows ----------------------------------------------------------------
int MakeAttr(int fg, int bg);
void OpenWindow(Console& con, int row, int col, int rows, int cols, int attr, int border,
                int shadow, int zoom);
void CloseWindow(Console& con);
void DrawFrame(Console& con, int row, int col, int rows, int cols, int attr, int border);
void WriteTitle(Console& con, int position, std::string_view text);
void ClearInside(Console& con);
void WriteInWindow(Console& con, int r, int c, std::string_view text);
void WriteCentered(Console& con, int r, std::string_view text);
const WindowEntry& NewestWindow(const Console& con);

// ---- text output at the cursor ----------------------------------------------
void Locate(Console& con, int row, int col);
void SetTextColours(Console& con, int fg, int bg);
void PrintText(Console& con, std::string_view text);  // at the cursor, cursor moves on
void NewLine(Console& con);
void PrintAt(Console& con, int row, int col, std::string_view text);
void ClearScreen(Console& con);  // blanks in the current background, cursor 1,1
// Places the text cursor at 1,1 and hides it, as the screens do after drawing.
void ParkCursor(Console& con);
// ParkCursor, then a pause of the given seconds.
void PauseParked(Console& con, double seconds);
void ShowCursorAt(Console& con, int row, int col);

// Text of a screen row (for tests and dumps): code page 437 bytes.
std::string ScreenText(const Console& con, int row, int col, int n);

}  // namespace velt
