// Test harness: headless platform, virtual clock, scripted input, draw recorder.
#pragma once
