// Renders the trainer's SVG icon into the PNG sizes of the desktop's icon theme, at build time,
// so the PNGs never drift from the drawing.
// usage: kez_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...  (writes OUTPUT_FOLDER/SIZExSIZE/apps/NAME.png)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "usage: kez_render_icon ICON.svg OUTPUT_FOLDER NAME SIZE...\n";
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        err << "kez_render_icon: " << args[1] << " is not a drawing this renderer can read\n";
        return 1;
    }
    for (qsizetype i = 4; i < args.size(); ++i) {
        bool number = false;
        const int size = args[i].toInt(&number);
        if (!number || size < 8 || size > 1024) {
            err << "kez_render_icon: " << args[i] << " is not an icon size\n";
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, args[3]);
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "kez_render_icon: cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
