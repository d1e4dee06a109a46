// VNLPRS.ini: the three printers' queue names, service and form feed, the
// connection time-out and the largest data file taken. Without the file
// the printers are lpt1 to lpt3, on, with form feed; a file that is there
// gives what it holds, 0 and empty for what it lacks.
#pragma once

#include <string>

#include "lpd_engine.h"

// The installation directory (ending in a backslash): DEFPATH of
// vantrel.ini when that file is in the current directory, else the
// current directory.
std::string InstallDirectory();
// Reads the printers and the engine's limits from the settings file.
void ReadSettings(LpdEngine& e, const std::string& ini_path);
// Writes [LPT1] to [LPT3] Name, On and FormFeed.
void WritePrinterSettings(const LpdEngine& e, const std::string& ini_path);
