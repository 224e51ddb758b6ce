#pragma once

// What the learner chose for the program itself, not for the content: kept in the program's own
// settings file (Vantaro.conf), in the same folder where Qt's file dialogs keep the folder the
// chooser showed last. Nothing of it goes into the data folder.
namespace programsettings {

// The text size in percent; 100 when nothing was kept.
int textSize();
void setTextSize(int percent);

// Whether questions and answers are read aloud; off when nothing was kept.
bool readAloud();
void setReadAloud(bool on);

}  // namespace programsettings
