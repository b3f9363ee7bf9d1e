#pragma once

#include <QString>
#include <functional>

class QObject;

// Translates the user-visible texts of a widget tree: window titles, tool tips, label and
// button texts, group titles, placeholder texts, combo-box items, menu titles and action
// texts. Object names are never touched. The Korean original of every text is remembered
// on its object, so a later pass in another language starts from the original again.
namespace ComponentTranslator {

using Translate = std::function<QString(const QString&)>;

// The name of the marker child that says a tree was translated.
inline constexpr char kMarkerName[] = "GNUgettextMarker";

void TranslateComponent(QObject* root, const Translate& translate);
// Translates a marked tree again; does nothing to an unmarked one.
void RetranslateComponent(QObject* root, const Translate& translate);
bool IsTranslated(const QObject* root);

// Excludes one text property of one object (e.g. "text" of a count label) from translation.
void MarkUntranslated(QObject* object, const char* property);

} // namespace ComponentTranslator
