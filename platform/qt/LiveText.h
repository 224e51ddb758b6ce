#pragma once

class QLabel;
class QString;

// A label whose new text a screen reader is told of: its name is its text, as for any label, and
// it offers that text as text, so that a change goes out as text taken out and put in. Qt's own
// labels offer no text, and their changes go out as a change of the name alone.
void makeLive(QLabel* label);
// Tells of the label's new text; before: what it showed until now.
void announceText(QLabel* label, const QString& before);
