/*
 * Walks an object tree and replaces each visible text with the result of a caller-supplied
 * function. The source text is kept in dynamic properties on the object itself, so a later pass
 * translates from the source and not from an earlier translation. TranslateComponent gathers the
 * root, all its descendants and the actions attached to any widget, translates each one, then adds
 * a named child as a marker; RetranslateComponent repeats the walk only when that marker is
 * present. For each property two values are stored, the source and the text last written, and
 * comparing the live value with the latter shows whether the program replaced the text in between.
 * MarkUntranslated lets an object opt out, property by property.
 */
#include "services/ComponentTranslator.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace ComponentTranslator {
namespace {

// Name of the dynamic property that holds a QStringList of property names to skip; combo items are
// listed as "items".
constexpr char kUntranslated[] = "sorabiUntranslated";

// Dynamic property that holds the source text of the given property, e.g. "sorabiMsgid_toolTip".
QByteArray originalKey(const char* property) {
    return QByteArray("sorabiMsgid_") + property;
}
// Dynamic property that holds what the last pass left in the given property; it is used to spot
// texts the program set afterwards.
QByteArray shownKey(const char* property) {
    return QByteArray("sorabiShown_") + property;
}

bool isExcluded(const QObject* object, const char* property) {
    return object->property(kUntranslated).toStringList().contains(QLatin1String(property));
}

// The text to translate: the remembered original, unless the program has set another text
// since the last pass, which then is the new original.
QString original(QObject* object, const char* property, const QString& current) {
    const QVariant stored = object->property(originalKey(property).constData());
    const QVariant shown = object->property(shownKey(property).constData());
    // Example: a label translated from A to B stores A as source and B as shown. If the program
    // then sets C, shown B differs from current C, so C is stored as the new source.
    if (stored.isValid() && shown.toString() == current)
        return stored.toString();
    object->setProperty(originalKey(property).constData(), current);
    return current;
}

void translateProperty(QObject* object, const char* property, const Translate& translate) {
    // An invalid QVariant means the object has no such property, whether static or dynamic.
    const QVariant value = object->property(property);
    if (!value.isValid())
        return;
    // Most widgets leave their tips empty: with nothing remembered either, there is nothing to
    // translate, and a remembered property on each would cost the first frame its events.
    if (value.toString().isEmpty() &&
        !object->property(originalKey(property).constData()).isValid())
        return;
    if (isExcluded(object, property))
        return;
    const QString source = original(object, property, value.toString());
    if (source.isEmpty())
        return;
    const QString translated = translate(source);
    // The translated text is written even when it equals the source, so the shown value is
    // refreshed on every pass.
    object->setProperty(property, translated);
    // Read back: some properties normalise what they are given.
    object->setProperty(shownKey(property).constData(), object->property(property).toString());
}

// The stored item list is only ever extended at its end, so each item is matched to its source by
// index alone.
void translateComboItems(QComboBox* combo, const Translate& translate) {
    if (isExcluded(combo, "items"))
        return;
    QStringList originals = combo->property(originalKey("items").constData()).toStringList();
    for (int i = originals.size(); i < combo->count(); ++i)
        originals << combo->itemText(i);
    combo->setProperty(originalKey("items").constData(), originals);
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, translate(originals.at(i)));
}

// Tab texts follow the same index-based scheme as combo items, kept under the key "tabs".
void translateTabs(QTabWidget* tabs, const Translate& translate) {
    QStringList originals = tabs->property(originalKey("tabs").constData()).toStringList();
    for (int i = originals.size(); i < tabs->count(); ++i)
        originals << tabs->tabText(i);
    tabs->setProperty(originalKey("tabs").constData(), originals);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabText(i, translate(originals.at(i)));
}

// Every widget gets its four common text properties checked; "text", "title" and "placeholderText"
// are handled only when the class declares them. Actions, which are not widgets, get their text
// and tips.
void translateObject(QObject* object, const Translate& translate) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        for (const char* property : {"windowTitle", "toolTip", "statusTip", "whatsThis"})
            translateProperty(widget, property, translate);
        const QMetaObject* meta = widget->metaObject();
        // Texts of labels and buttons; the text of an editable field is the user's.
        if (meta->indexOfProperty("text") >= 0 && !widget->inherits("QLineEdit") &&
            !widget->inherits("QTextEdit") && !widget->inherits("QPlainTextEdit") &&
            !widget->inherits("QAbstractSpinBox"))
            translateProperty(widget, "text", translate);
        for (const char* property : {"title", "placeholderText"})
            if (meta->indexOfProperty(property) >= 0)
                translateProperty(widget, property, translate);
        // Only non-editable combos have their item list translated.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable())
            translateComboItems(combo, translate);
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            translateTabs(tabs, translate);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        for (const char* property : {"text", "toolTip", "statusTip"})
            translateProperty(action, property, translate);
    }
}

void translateTree(QObject* root, const Translate& translate) {
    QList<QObject*> objects{root};
    objects += root->findChildren<QObject*>();
    // Actions may be shared by several widgets without being their children.
    for (QObject* object : std::as_const(objects)) {
        if (auto* widget = qobject_cast<QWidget*>(object))
            for (QAction* action : widget->actions())
                if (!objects.contains(action))
                    objects << action;
    }
    // Translation starts only after the whole list has been gathered.
    for (QObject* object : std::as_const(objects))
        translateObject(object, translate);
}

} // namespace

// A tree counts as translated only when its root has a direct child named kMarkerName; deeper
// children with that name do not count.
bool IsTranslated(const QObject* root) {
    return root->findChild<QObject*>(QLatin1String(kMarkerName), Qt::FindDirectChildrenOnly);
}

void TranslateComponent(QObject* root, const Translate& translate) {
    if (!root)
        return;
    translateTree(root, translate);
    // The marker is added only once, so repeated calls leave a single marker child. Because it is
    // a child of the root, it is deleted along with the root.
    if (!IsTranslated(root)) {
        auto* marker = new QObject(root);
        marker->setObjectName(QLatin1String(kMarkerName));
    }
}

void RetranslateComponent(QObject* root, const Translate& translate) {
    if (root && IsTranslated(root))
        translateTree(root, translate);
}

// A property already listed is not added again; the list is written back each time, which creates
// the dynamic property on first use.
void MarkUntranslated(QObject* object, const char* property) {
    QStringList excluded = object->property(kUntranslated).toStringList();
    if (!excluded.contains(QLatin1String(property)))
        excluded << QLatin1String(property);
    object->setProperty(kUntranslated, excluded);
}

} // namespace ComponentTranslator
