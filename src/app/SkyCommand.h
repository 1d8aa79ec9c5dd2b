#pragma once
// Set-up shared by the subcommands that compute on the sky at one date:
// the date from --date or the clock, then the universe scene loaded.
#include <string>

#include "universe/DateTime.h"

class Args;

// --date (ISO 8601) when given, else the current UTC time; a UsageError
// naming --date when the text is not a date.
DateTime commandDate(const Args& args);

// The universe scene named by --scene (default universe/universe.json); a
// UsageError naming --scene when the name is empty, leaves the data folder
// or names no file there (a file that is there but broken fails when loaded).
std::string sceneOf(const Args& args);

// Globals back to their start values with `date` as the simulated date, and
// the universe scene of --scene (default universe/universe.json) loaded.
// False, after printing "cosmodrome: <command>: <why>", when the scene cannot
// be read.
bool loadSkyAt(const Args& args, DateTime date);
