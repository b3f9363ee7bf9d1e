#pragma once

#include <QString>

// Marks a Korean user-interface text for catalogue extraction without translating it here;
// the text is translated where it is shown (TSRDM::_T or TranslateComponent).
#define N_(text) QStringLiteral(text)
