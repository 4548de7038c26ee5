// Program entry and the orderly shutdown.
#pragma once

// Starts the platform, runs the start-up sequence and the front end; returns the exit code.
int ModuleEntry();
