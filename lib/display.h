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
};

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

// Shows the free-memory box at the bottom right when "memory.dat" exists.
void ShowFreeMemoryBox(Console& con);

}  // namespace velt
