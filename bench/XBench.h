#pragma once

// The timelines of the unit starts measured on X, step by step; nothing when none ran.
void printXTimelines();
