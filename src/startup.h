// The program's entry, its start-up sequence and the orderly shutdown.
//
// ModuleEntry starts everything once and returns the exit code to main: EndProgram anywhere below
// unwinds to it. A close of the window counts as a confirmed Exit: once the front end runs it goes
// through Shutdown; before that, nothing the player could lose has been read, so the program
// just ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/frontend.h"

// Runs ProgramMain once and returns the program's exit code; a second call returns 0 at once.
int ModuleEntry();
// The start-up sequence; ends in the front end, which ends the program.
void ProgramMain();
// Shutdown (declared by the front end, which calls it) stops the music, writes settings and
// scores, releases the music library and opens "play.url" when the site logo is loaded. It runs
// once per run; later calls return at once.

extern int32_t ProgramStarted;
// The names of the start-up and shutdown steps in the order they ran.
extern std::vector<std::string> StartupTrace;
// Forgets that the program ran, so that a test can run it again in the same process.
void ResetProgramForTest();
