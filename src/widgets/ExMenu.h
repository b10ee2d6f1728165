#pragma once

// A menu that carries one value for its owner: the bookmark menus keep the folder they list.

#include <QMenu>
#include <QVariant>

class ExMenu : public QMenu {
public:
    using QMenu::QMenu;

    const QVariant& representedObject() const { return mRepresentedObject; }
    void setRepresentedObject(const QVariant& object) { mRepresentedObject = object; }

private:
    QVariant mRepresentedObject;
};
