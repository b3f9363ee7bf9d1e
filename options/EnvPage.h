#pragma once

#include <QStringList>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class TSRDM;

// One page of the options dialog: a borderless white window of 403 x 363 shown inside the
// dialog. It loads its controls from the settings each time it is shown and writes them back
// through the data module's setters only when the dialog applies it.
class TEnvPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 403;
    static constexpr int kHeight = 363;

    TEnvPage(TSRDM& dm, const QString& name);

    // Sets every control from the current settings.
    virtual void LoadEnv() = 0;
    // Writes the controls; false (with the failed rows' captions) keeps the dialog open.
    virtual bool ApplyEnv(QStringList& AErrorList) = 0;
    // Puts the page's settings back to their defaults at once ("페이지 초기화").
    virtual void ResetEnv() = 0;
    // Whether the page shows the reset values at once (the update page waits for its next show).
    virtual bool ReloadsAfterReset() const { return true; }

protected:
    void showEvent(QShowEvent* event) override;
    // Translation and the message font, once the controls exist.
    void FinishCreate();

    QVBoxLayout* Body() const { return m_body; }
    // A section caption in blue with a rule under it; returns the layout of its contents.
    QVBoxLayout* AddSection(const char* name, const QString& caption);
    QCheckBox* AddCheckBox(QBoxLayout* layout, const char* name, const QString& caption);
    QComboBox* AddComboBox(const char* name, const QStringList& items);
    // A row of a caption, a control and an optional text after it.
    void AddRow(QBoxLayout* layout, const QString& caption, QWidget* control,
                const QString& after = {});
    QLabel* AddNote(QBoxLayout* layout, const QString& text);

    TSRDM& m_dm;

private:
    QVBoxLayout* m_body;
};

// The index a combo box stands for; a box without a choice gives the fallback.
int ComboIndex(const QComboBox* box, int fallback);
