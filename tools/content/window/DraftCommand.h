#pragma once
#include <QUndoCommand>
#include <functional>

#include "tools/content/ContentDraft.h"

// Where the window stands: the chosen module, unit and frame.
struct WindowPlace {
    int module = -1;
    int unit = -1;
    int frame = -1;
    int column = 1;
};

// One change of the draft: the draft before and after it, and where the window stood. Typing in
// one field of one unit merges into one step (mergeKey, 0 for none).
class DraftCommand : public QUndoCommand {
public:
    using Show = std::function<void(const ContentDraft&, const WindowPlace&)>;
    DraftCommand(const QString& text, ContentDraft before, ContentDraft after, WindowPlace placeBefore,
                 WindowPlace placeAfter, Show show, int mergeKey)
        : QUndoCommand(text),
          before_(std::move(before)),
          after_(std::move(after)),
          placeBefore_(placeBefore),
          placeAfter_(placeAfter),
          show_(std::move(show)),
          mergeKey_(mergeKey) {}

    void redo() override { show_(after_, placeAfter_); }
    void undo() override { show_(before_, placeBefore_); }
    int id() const override { return mergeKey_ == 0 ? -1 : mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* o = static_cast<const DraftCommand*>(other);
        if (o->mergeKey_ != mergeKey_ || o->placeAfter_.module != placeAfter_.module ||
            o->placeAfter_.unit != placeAfter_.unit)
            return false;
        after_ = o->after_;
        placeAfter_ = o->placeAfter_;
        return true;
    }

private:
    ContentDraft before_, after_;
    WindowPlace placeBefore_, placeAfter_;
    Show show_;
    int mergeKey_;
};
