// The questions a window puts to the user: messages, yes/no questions and
// file choices. The windows ask through one replaceable object so that the
// widget tests can answer instead of a person.
#pragma once

#include <QString>

class QWidget;

namespace pixora::ui {

class prompts {
  public:
    virtual ~prompts() = default;
    virtual void inform(QWidget* parent, const QString& title, const QString& text);
    // The same with a warning sign, for a job that went wrong.
    virtual void warn(QWidget* parent, const QString& title, const QString& text);
    virtual bool ask(QWidget* parent, const QString& title, const QString& text);
    // Empty when the user cancels. `filter` is in Qt's "Name (*.ext)" form.
    virtual QString open_file(QWidget* parent, const QString& title, const QString& filter);
    // The folder the next open_file starts in (the current one when empty).
    QString open_folder;
    virtual QString save_file(QWidget* parent, const QString& title, const QString& filter,
                              const QString& suffix, const QString& start);
};

prompts& current_prompts();
// Replaces the dialogs with `p`; nullptr brings the dialogs back.
void set_prompts(prompts* p);

}  // namespace pixora::ui
