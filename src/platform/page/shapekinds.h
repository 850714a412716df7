#pragma once
// The one registry of the shape kinds that page documents store: each kind's name in document
// files and how to make an empty shape of it. A new kind of shape (a class derived from PageShape
// that overrides kind(), writeProperties() and readProperties()) is added to the table in
// shapekinds.cpp when it lives in the platform layer, or registered with registerShapeKind() at
// program start when it lives above it (the logo designer's shapes); it is then saved, loaded and
// undone like the others. documentfile.txt lists the kinds and their properties.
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

// Every registered kind, in the order of the table.
const std::vector<ShapeKind>& shapeKinds();

// Adds a kind (or replaces the factory of a kind of that name). The name must be the kind() of
// the shapes the factory makes.
void registerShapeKind(const char* name, std::function<std::unique_ptr<PageShape>()> create);

// An empty shape of the kind of that name; null for a name that no kind has.
std::unique_ptr<PageShape> createShape(const QString& kind);

// A shape made anew from its property object (its "kind" and properties), children included;
// null when the kind is unknown.
std::unique_ptr<PageShape> shapeFromProperties(const QJsonObject& properties);

} // namespace platform
