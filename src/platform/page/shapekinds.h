#pragma once
// The one registry of the shape kinds that page documents store: each kind's name in document
// files and how to make an empty shape of it. A new kind of shape (a class derived from PageShape
// that overrides kind(), writeProperties() and readProperties()) is added to the table in
// shapekinds.cpp and is then saved, loaded and undone like the others. documentfile.txt lists the
// kinds and their properties.
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class PageShape;

struct ShapeKind {
    const char* name;
    std::function<std::unique_ptr<PageShape>()> create;
};

// Every registered kind, in the order of the table, then those added by registerShapeKind().
const std::vector<ShapeKind>& shapeKinds();

// Adds a kind from a layer above the page component (the logo designer's own shapes). A name
// that is registered already is left as it is.
void registerShapeKind(const char* name, std::function<std::unique_ptr<PageShape>()> create);

// An empty shape of the kind of that name; null for a name that no kind has.
std::unique_ptr<PageShape> createShape(const QString& kind);

// A shape made anew from its property object (its "kind" and properties), children included;
// null when the kind is unknown.
std::unique_ptr<PageShape> shapeFromProperties(const QJsonObject& properties);

} // namespace platform
