#include "manual_document.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace kez::manual {

namespace {

constexpr qreal FooterMm = 8;
constexpr qreal BodyPointSize = 10.5;
// A picture never takes more than this share of a page's height, so its chapter text stays
// beside it instead of being pushed a page on.
constexpr qreal PictureMaxPageShare = 0.55;
// QTextDocument sizes pictures as if one image pixel were one pixel of a 96-dpi screen.
constexpr qreal PictureDpi = 96;
// The PDF's resolution. Text is laid out in pages at it also for a page drawn as an image: fonts
// are measured a little differently at each resolution, and at a coarse one the pages break at
// other lines, so that a picture of page N would not show the PDF's page N.
constexpr int PdfDotsPerInch = 300;

QFont bodyFont() {
    // DejaVu for Latin letters, WenQuanYi Micro Hei for every Chinese character; both come with
    // the project's Debian packages, so the PDF looks the same on every build machine.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(BodyPointSize);
    return font;
}

// Every image fragment of the document, with its name as the Markdown wrote it.
void forEachPicture(QTextDocument& document, const std::function<void(QTextFragment, QTextImageFormat)>& visit) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                visit(fragment, fragment.charFormat().toImageFormat());
        }
}

QStringList pictureNamesOf(const QString& markdown) {
    QTextDocument document;
    document.setMarkdown(markdown);
    QStringList names;
    forEachPicture(document, [&](QTextFragment, QTextImageFormat format) { names << format.name(); });
    return names;
}

struct PageGeometry {
    QSizeF body;      // the text area of one page, in device pixels
    QRectF footer;    // where the page number goes, relative to the text area's top left
    QPointF origin;   // the text area's top left on the page (for a device without margins)
};

PageGeometry geometryFor(int dotsPerInch) {
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMarginsMm,
                             QPageLayout::Millimeter);
    const QRectF paint = layout.paintRectPixels(dotsPerInch);
    const qreal footer = FooterMm / 25.4 * dotsPerInch;
    return {QSizeF(paint.width(), paint.height() - footer),
            QRectF(0, paint.height() - footer, paint.width(), footer), paint.topLeft()};
}

} // namespace

std::optional<ManualDocument> ManualDocument::load(const QString& markdownFile, QString* error) {
    QFile file(markdownFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the manual %1: %2").arg(markdownFile, file.errorString());
        return std::nullopt;
    }
    const QString markdown = QString::fromUtf8(file.readAll());
    const QDir folder = QFileInfo(markdownFile).absoluteDir();

    ManualDocument manual;
    manual.m_pictureNames = pictureNamesOf(markdown);
    std::map<QString, QImage> pictures;
    for (const QString& name : manual.m_pictureNames) {
        const QString path = folder.absoluteFilePath(QUrl(name).path());
        if (!QFileInfo::exists(path)) {
            *error = QStringLiteral("%1 shows the picture %2, but %3 does not exist; make the pictures "
                                    "anew with scripts/manual-pictures.sh")
                         .arg(markdownFile, name, path);
            return std::nullopt;
        }
        const QImage image(path);
        if (image.isNull()) {
            *error = QStringLiteral("%1 shows the picture %2, but %3 is not an image that can be read")
                         .arg(markdownFile, name, path);
            return std::nullopt;
        }
        pictures[name] = image;
    }

    auto document = std::make_shared<QTextDocument>();
    document->setBaseUrl(QUrl::fromLocalFile(folder.absolutePath() + QLatin1Char('/')));
    document->setDefaultFont(bodyFont());
    document->setMarkdown(markdown);
    for (const auto& [name, image] : pictures)
        document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            manual.m_headings << block.text();
        if (!block.text().trimmed().isEmpty())
            manual.m_lastParagraph = block.text();
        if (level == 1 && manual.m_title.isEmpty())
            manual.m_title = block.text();
        if (level == 2) {
            // Every chapter starts on a page of its own.
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
    }
    manual.m_document = std::move(document);
    return manual;
}

QStringList ManualDocument::chapters() const {
    QStringList headings;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2)
            headings << block.text();
    return headings;
}

QImage ManualDocument::picture(const QString& name) const {
    return m_document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
}

namespace {

// The page on which a block's first line stands (a block's own top may stay on the page before
// when its first line was pushed on to the next).
int pageOf(const QTextDocument& document, const QTextBlock& block, qreal pageHeight) {
    qreal top = document.documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        top = layout->position().y() + layout->lineAt(0).y();
    return int(top / pageHeight);
}

// Lays the whole document out again. QTextDocument lays out only the part a change touches and
// takes the rest as it was; after a page break is added above a large picture that leaves later
// blocks without any lines, so whole chapters went missing from the PDF while the page count
// still made room for them. Every change made to the typeset copy is therefore followed by this.
void layOutAgain(QTextDocument& document) {
    document.markContentsDirty(0, document.characterCount());
}

// QTextDocument knows no "keep with next": a heading that ends a page while its text starts the
// next one is moved to the next page itself. Each move can shift later pages, so this repeats
// until nothing moves (a handful of rounds in practice; bounded in case it never settles).
void keepHeadingsWithText(QTextDocument& document, qreal pageHeight) {
    for (int round = 0; round < 20; ++round) {
        bool moved = false;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextBlock next = block.next();
            if (block.blockFormat().headingLevel() == 0 || !next.isValid())
                continue;
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            if (pageOf(document, block, pageHeight) != pageOf(document, next, pageHeight)) {
                QTextBlockFormat format = block.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(block).setBlockFormat(format);
                layOutAgain(document);
                moved = true;
                break;
            }
        }
        if (!moved)
            return;
    }
}

// The paragraph "[TOC]" becomes the list of chapters with the page each starts on.
void fillContents(QTextDocument& document, qreal pageHeight) {
    QTextBlock marker;
    std::vector<std::pair<QString, int>> chapters;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed() == QLatin1String("[TOC]") && !marker.isValid())
            marker = block;
        if (block.blockFormat().headingLevel() == 2)
            chapters.emplace_back(block.text(), pageOf(document, block, pageHeight) + 1);
    }
    if (!marker.isValid())
        return;
    QTextCursor cursor(marker);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextTableFormat table;
    table.setBorder(0);
    table.setCellPadding(2);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                     QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable* list = cursor.insertTable(int(chapters.size()), 2, table);
    for (int row = 0; row < int(chapters.size()); ++row) {
        list->cellAt(row, 0).firstCursorPosition().insertText(chapters[row].first);
        QTextCursor number = list->cellAt(row, 1).firstCursorPosition();
        QTextBlockFormat right = number.blockFormat();
        right.setAlignment(Qt::AlignRight);
        number.setBlockFormat(right);
        number.insertText(QString::number(chapters[row].second));
    }
    layOutAgain(document);
}

// The Markdown tables drawn with single thin lines and room around the text.
void styleTables(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorderCollapse(true);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(Qt::gray);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setTopMargin(4);
        format.setBottomMargin(6);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
    }
}

// A copy of the manual laid out in pages for one device: pictures scaled down to fit the text
// width and a share of the page height (never up), the page size set.
std::unique_ptr<QTextDocument> typeset(const QTextDocument& manual, QPaintDevice* device, int dotsPerInch,
                                       const QSizeF& body) {
    std::unique_ptr<QTextDocument> document(manual.clone());
    document->setBaseUrl(manual.baseUrl());
    document->documentLayout()->setPaintDevice(device);
    document->setDefaultFont(manual.defaultFont());
    const qreal toDevice = dotsPerInch / PictureDpi;
    // The text width is the page's less the document's margin at either side (a picture wider
    // than that overhangs the text into the page's margin).
    const qreal maxWidth = body.width() / toDevice - 2 * document->documentMargin();
    const qreal maxHeight = body.height() * PictureMaxPageShare / toDevice;
    // Collected first: changing a fragment's format while walking the blocks would move them.
    std::vector<std::pair<QTextFragment, QTextImageFormat>> pictures;
    forEachPicture(*document, [&](QTextFragment fragment, QTextImageFormat format) {
        pictures.emplace_back(fragment, format);
    });
    for (auto& [fragment, format] : pictures) {
        const QImage image = manual.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        document->addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
        const qreal scale = std::min({1.0, maxWidth / image.width(), maxHeight / image.height()});
        format.setWidth(image.width() * scale);
        format.setHeight(image.height() * scale);
        QTextCursor cursor(document.get());
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
        if (cursor.block().text().trimmed().size() == 1) {
            // A picture on its own line stands in the middle of the page.
            QTextBlockFormat centred = cursor.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
        }
    }
    styleTables(*document);
    document->setPageSize(body);
    keepHeadingsWithText(*document, body.height());
    fillContents(*document, body.height());
    return document;
}

void drawPage(QPainter& painter, QTextDocument& document, const PageGeometry& page, int number) {
    painter.save();
    const QRectF area(0, (number - 1) * page.body.height(), page.body.width(), page.body.height());
    painter.translate(0, -area.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    painter.setClipRect(area);
    document.documentLayout()->draw(&painter, context);
    painter.restore();

    QFont footerFont = document.defaultFont();
    // In the units the text was laid out in: the painter may draw them scaled to another device.
    const qreal layoutDpi = document.documentLayout()->paintDevice()->logicalDpiY();
    footerFont.setPointSizeF(BodyPointSize * 0.85 * layoutDpi / painter.device()->logicalDpiY());
    painter.setFont(footerFont);
    painter.setPen(Qt::darkGray);
    painter.drawText(page.footer, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("%1").arg(number));
}

} // namespace

namespace {

// How much of a block stands whole on the pages 1..pageCount: its lines that do, as text, and
// whether that is all of it. A block without lines (never laid out) shows nothing.
struct ShownBlock {
    QString text;
    bool whole = false;
};

ShownBlock shownPartOf(const QTextDocument& document, const QTextBlock& block, qreal pageHeight,
                       int pageCount) {
    ShownBlock shown;
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return shown;
    // The block's place in the document (a block in a table cell has its layout placed in the
    // cell); its lines stand below that, the first one pushed down when it starts a page.
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    // Lines are placed in fractions of a pixel; a line may end a hair past its page's foot.
    constexpr qreal Slack = 0.5;
    int length = 0;
    bool everyLine = true;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal lineTop = top + line.y();
        const int page = int(std::floor(lineTop / pageHeight));
        const bool onItsPage =
            page >= 0 && page < pageCount && lineTop + line.height() <= (page + 1) * pageHeight + Slack;
        if (onItsPage)
            shown.text += block.text().mid(line.textStart(), line.textLength());
        everyLine = everyLine && onItsPage;
        length += line.textLength();
    }
    shown.whole = everyLine && length >= block.text().size();
    return shown;
}

QString quoted(const QString& text) {
    const QString simple = text.simplified();
    return QLatin1Char('"') + (simple.size() > 60 ? simple.left(57) + QStringLiteral("...") : simple) +
           QLatin1Char('"');
}

} // namespace

QString textNotShown(const QTextDocument& typeset, qreal pageHeight, int pageCount,
                     const QStringList& headings, const QString& lastParagraph) {
    QStringList shownHeadings;
    QString chapter;
    QString lastShown;
    for (QTextBlock block = typeset.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (block.blockFormat().headingLevel() == 2)
            chapter = text;
        if (text.trimmed().isEmpty())
            continue;
        const ShownBlock shown = shownPartOf(typeset, block, pageHeight, pageCount);
        if (!shown.whole) {
            const QString where =
                chapter.isEmpty() ? QString() : QStringLiteral(" in the chapter %1").arg(quoted(chapter));
            return QStringLiteral("the text %1%2 does not stand whole on any of the %3 pages")
                .arg(quoted(text), where)
                .arg(pageCount);
        }
        if (block.blockFormat().headingLevel() > 0)
            shownHeadings << text;
        lastShown = text;
    }
    qsizetype from = 0;
    for (const QString& heading : headings) {
        const qsizetype at = shownHeadings.indexOf(heading, from);
        if (at < 0)
            return QStringLiteral("the heading %1 is missing from the pages").arg(quoted(heading));
        from = at + 1;
    }
    if (lastShown != lastParagraph)
        return QStringLiteral("the pages end with %1 instead of the last paragraph %2")
            .arg(quoted(lastShown), quoted(lastParagraph));
    return {};
}

std::optional<int> ManualDocument::writePdf(const QString& pdfFile, QString* error) const {
    constexpr int Resolution = PdfDotsPerInch;
    QPdfWriter writer(pdfFile);
    writer.setResolution(Resolution);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("kez-manual-pdf"));
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, PageMarginsMm,
                                          QPageLayout::Millimeter))) {
        *error = QStringLiteral("cannot lay out A4 pages for %1").arg(pdfFile);
        return std::nullopt;
    }
    const PageGeometry page = geometryFor(Resolution);
    const std::unique_ptr<QTextDocument> document = typeset(*m_document, &writer, Resolution, page.body);
    const int pages = document->pageCount();
    // Checked before a byte is written: a manual with holes stops the build instead of shipping.
    if (const QString missing =
            textNotShown(*document, page.body.height(), pages, m_headings, m_lastParagraph);
        !missing.isEmpty()) {
        *error = QStringLiteral("%1 would be incomplete: %2").arg(pdfFile, missing);
        return std::nullopt;
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot write %1").arg(pdfFile);
        return std::nullopt;
    }
    for (int number = 1; number <= pages; ++number) {
        if (number > 1)
            writer.newPage();
        drawPage(painter, *document, page, number);
    }
    if (!painter.end()) {
        *error = QStringLiteral("cannot finish %1").arg(pdfFile);
        return std::nullopt;
    }
    return pages;
}

QImage ManualDocument::renderPage(int number, int dotsPerInch) const {
    const QSizeF a4 = QPageSize(QPageSize::A4).sizePixels(dotsPerInch);
    QImage image(a4.toSize(), QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    // Laid out as the PDF is, on a device of its resolution, and drawn scaled to this one.
    QImage layoutDevice(1, 1, QImage::Format_RGB32);
    const int pdfDotsPerMetre = qRound(PdfDotsPerInch / 0.0254);
    layoutDevice.setDotsPerMeterX(pdfDotsPerMetre);
    layoutDevice.setDotsPerMeterY(pdfDotsPerMetre);
    const PageGeometry page = geometryFor(PdfDotsPerInch);
    const std::unique_ptr<QTextDocument> document =
        typeset(*m_document, &layoutDevice, PdfDotsPerInch, page.body);
    if (number < 1 || number > document->pageCount())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal scale = qreal(dotsPerInch) / PdfDotsPerInch;
    painter.scale(scale, scale);
    painter.translate(page.origin);
    drawPage(painter, *document, page, number);
    painter.end();
    return image;
}

} // namespace kez::manual
