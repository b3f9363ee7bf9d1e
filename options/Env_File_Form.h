#pragma once

#include "options/EnvPage.h"

class QCheckBox;
class QTreeWidget;

// "파일연결": which of the thirteen file types open with the player, and what an inserted
// audio CD does.
class TEnv_File_Form : public TEnvPage {
    Q_OBJECT
public:
    explicit TEnv_File_Form(TSRDM& dm);

    void LoadEnv() override;
    bool ApplyEnv(QStringList& AErrorList) override;
    void ResetEnv() override;
    bool SetEnv_File();

    // The rows' check marks, in row order.
    QList<bool> Marks() const;
    void SetMark(int row, bool checked);
    QTreeWidget* List() const { return ListView_LinkFile; }

private:
    void SetFileLinkValue();
    void CheckAll(bool checked);

    QTreeWidget* ListView_LinkFile;
    QCheckBox* CB_CDAddList;
    QCheckBox* CB_CDPlay;
};
