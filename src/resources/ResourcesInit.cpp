// Keeps the resource library non-empty; the icon data itself is attached by qt_add_resources.
namespace cw {
int resourcesLinked()
{
    return 1;
}
}
