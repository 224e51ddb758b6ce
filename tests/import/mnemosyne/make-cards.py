#!/usr/bin/python3
"""Writes a Mnemosyne .cards export with Mnemosyne's own library (Debian's mnemosyne), no display
needed: a collection in a fresh data folder, cards of its built-in card types with tags that nest,
then its exporter, as File > Export writes it.

    make-cards.py OUT.cards DATA_FOLDER
"""
import os
import sys

from mnemosyne.libmnemosyne import Mnemosyne
from mnemosyne.libmnemosyne.ui_components.main_widget import MainWidget
from mnemosyne.libmnemosyne.ui_components.review_widget import ReviewWidget


class HeadlessWidget(MainWidget):
    """The main window's part that the library asks things of, answered without a window."""

    def show_information(self, text):
        print(text, file=sys.stderr)

    def show_error(self, text):
        raise RuntimeError(text)

    def show_question(self, text, option0, option1, option2=""):
        return 0

    def show_export_metadata_dialog(self, metadata=None, read_only=False):
        return {"card_set_name": "Capitals", "author_name": "Vantaro tests", "notes": "",
                "tags": "", "date": "Tue Jan 5 2027", "revision": "1", "author_email": ""}


class HeadlessReview(ReviewWidget):
    """The review the library starts on opening, with nothing to draw it on."""

    def redraw_now(self):
        pass


def main():
    out, data = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(data, exist_ok=True)
    mnemosyne = Mnemosyne(upload_science_logs=False, interested_in_old_reps=True, asynchronous_database=True)
    mnemosyne.components.insert(0, ("mnemosyne.libmnemosyne.gui_translators.gettext_gui_translator",
                                    "GetTextGuiTranslator"))
    mnemosyne.components.append(("__main__", "HeadlessWidget"))
    # The review that the library starts on opening, without a window to show it in.
    for study_mode in ("ScheduledForgottenNew", "NewOnly", "CramAll", "CramRecent"):
        mnemosyne.gui_for_component[study_mode] = [("__main__", "HeadlessReview")]
    mnemosyne.initialise(data, automatic_upgrades=False)
    try:
        # Cloze deletion is a plugin of the library, off until it is switched on.
        for plugin in mnemosyne.plugins():
            if type(plugin).__name__ == "ClozePlugin":
                plugin.activate()
        controller = mnemosyne.controller()
        card_type = mnemosyne.card_type_with_id
        controller.create_new_cards({"f": "France", "b": "Paris"}, card_type("1"), grade=-1,
                                    tag_names=["Geography::Europe"])
        controller.create_new_cards({"f": "Spain &amp; <i>Portugal</i>", "b": "Madrid\nLisbon"}, card_type("2"),
                                    grade=-1, tag_names=["Geography::Europe"])
        controller.create_new_cards({"f": "la casa", "p_1": "KA-sa", "m_1": "the house", "n": "feminine"},
                                    card_type("3"), grade=-1, tag_names=["Spanish"])
        controller.create_new_cards({"text": "The capital of [Italy] is [Rome:city]."}, card_type("5"), grade=-1,
                                    tag_names=["Geography"])
        controller.create_new_cards({"f": "Japan", "b": "Tokyo"}, card_type("1"), grade=-1, tag_names=[])
        for file_format in mnemosyne.component_manager.all("file_format"):
            if type(file_format).__name__ == "Mnemosyne2Cards":
                file_format.do_export(out)
                break
        else:
            raise RuntimeError("Mnemosyne has no .cards exporter")
    finally:
        mnemosyne.finalise()


if __name__ == "__main__":
    main()
