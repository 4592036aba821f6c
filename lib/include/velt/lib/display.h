// Display configuration: the colour tables, the monochrome switch, the
// display probe, the screen backdrops, the per-user settings file
// "<name>.cfg" and the free-memory box.
#pragma once

#include <string>

namespace velt {

struct Console;

struct DisplaySettings {
  int BackdropNumber = 11;
  std::string VideoMode;
  std::string PrinterType = "NONE";
  // Line 4: the print service's destination the calorie counter sends its
  // reports to; "" (or "default") is the service's default destination.
  std::string PrintDestination;
};

inline constexpr int kMostBackdropNumber = 12;
// The display type names: the monochrome group, then the colour group.
inline constexpr const char* kVideoModes[] = {"Monochrome", "CGA Monochrome", "EGA Monochrome", "VGA Monochrome",
                                              "CGA Color",  "EGA Color",      "VGA Color"};
inline constexpr const char* kPrinterTypes[] = {"NONE", "DOT", "HP", "PS"};

void LoadDefaultTables(Console& con);
void LoadMonoTables(Console& con);
bool IsMonochromeMode(const std::string& videoMode);
// The display probe: true for a monochrome display.
bool ProbeMonochromeDisplay(Console& con);

// Attribute of the colour pair (Fn, Bm): FgColor[n] over BgColor[m].
int PairAttr(const Console& con, int n, int m);
// Text colours of the colour pair (Fn, Bm).
void SetTextPair(Console& con, int n, int m);

void PaintBackdrop(Console& con, int backdropNumber);
void PaintMonoBackdrop(Console& con, int backdropNumber);
void FillShade(Console& con, int fg, int bg);  // character 178 over the whole screen

// Reads "<name>.cfg" (lines that are there; non-numeric line 1 gives 0).
// Returns false when the file is missing.
bool ReadSettingsFile(const std::string& userName, DisplaySettings& s);
void WriteSettingsFile(const std::string& userName, const DisplaySettings& s);

// The per-user display settings at start-up: read or create "<name>.cfg"
// and apply it.
void StartUpDisplaySettings(Console& con, const std::string& userName, DisplaySettings& s);
// The settings reload: re-read "<name>.cfg" (a missing file is not
// created) and apply it.
void ReloadDisplaySettings(Console& con, const std::string& userName, DisplaySettings& s);
// Apply step shared by both: tables and backdrop for the settings.
void ApplyDisplaySettings(Console& con, const std::string& userName, const DisplaySettings& s);
// The reload's apply: a colour type name turns monochrome off, then the
// apply step.  Also what a display choice looks like before it is stored.
void ApplyChosenSettings(Console& con, const std::string& userName, const DisplaySettings& s);

// Shows the free-memory box at the bottom right when "memory.dat" exists.
void ShowFreeMemoryBox(Console& con);

// Alt+F1 in the date dialogues: a window with the free memory in bytes,
// closed by an ordinary key.
void ShowMemoryAvailableWindow(Console& con);

}  // namespace velt
