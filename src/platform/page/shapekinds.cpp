/*
 * Keeps one table, for the whole process, that maps kind names to factories of empty shapes; it
 * holds the built-in kinds and is filled on first use. registerShapeKind replaces a factory by
 * name or adds a new kind. createShape searches the names in table order, and shapeFromProperties
 * makes a shape of the object's "kind" and has it read its own properties.
 */
#include "platform/page/shapekinds.h"

#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"

#include <QJsonObject>

namespace platform {

namespace {

template <class T>
std::unique_ptr<PageShape> make()
{
    return std::make_unique<T>();
}

std::vector<ShapeKind>& registry()
{
    static std::vector<ShapeKind> kinds = {
        {"text", make<TextShape>},
        {"rectangle", make<RectangleShape>},
        {"ellipse", make<EllipseShape>},
        {"roundrect", make<RoundRectShape>},
        {"line", make<LineShape>},
        {"bitmap", make<BitmapShape>},
        {"group", make<GroupShape>},
        {"curvedtext", make<CurvedText>},
        {"wavytext", make<WavyText>},
        {"projectivetext", make<ProjectiveText>},
    };
    return kinds;
}

} // namespace

const std::vector<ShapeKind>& shapeKinds() { return registry(); }

void registerShapeKind(const char* name, std::function<std::unique_ptr<PageShape>()> create)
{
    for (ShapeKind& k : registry()) {
        // Names are compared by their text, not their pointer, so registering a built-in name
        // again replaces its factory. A second entry of that name would never be reached, because
        // lookups stop at the first match.
        if (qstrcmp(k.name, name) == 0) {
            k.create = std::move(create);
            return;
        }
    }
    // Only the pointer is kept, so the name's characters must stay valid as long as the table is
    // used.
    registry().push_back({name, std::move(create)});
}

std::unique_ptr<PageShape> createShape(const QString& kind)
{
    for (const ShapeKind& k : shapeKinds()) {
        if (kind == QLatin1String(k.name))
            return k.create();
    }
    return nullptr;
}

std::unique_ptr<PageShape> shapeFromProperties(const QJsonObject& properties)
{
    // A missing or non-string "kind" reads as an empty string; createShape then finds no match
    // unless a kind of that name was registered.
    std::unique_ptr<PageShape> shape = createShape(properties.value(QStringLiteral("kind")).toString());
    if (shape)
        shape->readProperties(properties);
    return shape;
}

} // namespace platform
