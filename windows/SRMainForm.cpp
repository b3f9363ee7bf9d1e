#include "windows/SRMainForm.h"

#include "services/TextMark.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TSRMainForm::TSRMainForm(TSRDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("SRMainForm"));
    setWindowTitle(N_("소라비"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(N_("소라비"), this);
    label->setObjectName(QStringLiteral("Label_Title"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(341, 167);
}

void TSRMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Q_EMIT firstShown();
    }
}
