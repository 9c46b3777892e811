#pragma once
// The user manual as one Markdown file turned into a paged document: its pictures are read from
// beside the Markdown file and fitted to the page, its chapters start on a page of their own, and
// it is written as an A4 PDF with page numbers. The builder program and its test share this, so
// what the test checks is what the build writes.

#include <QImage>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace kez::manual {

// A4 with these margins, in mm; the page number stands in the lowest 8 mm of the text area.
inline const QMarginsF PageMarginsMm(20, 18, 20, 16);

class ManualDocument {
public:
    // Reads the Markdown file and every picture it names (relative to the file's folder). Nothing
    // when the file cannot be read or a picture is missing or is not an image: *error then says
    // which, so the build stops with the cause instead of writing a manual with holes.
    static std::optional<ManualDocument> load(const QString& markdownFile, QString* error);

    // The manual's title: its one level-1 heading.
    QString title() const { return m_title; }
    // The chapters: the level-2 headings, in order.
    QStringList chapters() const;
    // Every heading of the source (title, chapters and sections), in order.
    QStringList headings() const { return m_headings; }
    // The source's last paragraph, as the PDF must end.
    QString lastParagraph() const { return m_lastParagraph; }
    // Every picture the text names, as written in the Markdown, in order.
    QStringList pictureNames() const { return m_pictureNames; }
    // The picture the document holds for a name (null when it names none).
    QImage picture(const QString& name) const;

    // Writes the PDF and returns its page count; nothing, with the cause, when it cannot or when
    // any heading, the last paragraph or other text of the source would not stand whole on one
    // of its pages (no PDF is written then).
    std::optional<int> writePdf(const QString& pdfFile, QString* error) const;
    // Draws one page (1-based) into an image of the page's size at the given resolution, for
    // looking at the layout without a PDF viewer: the PDF's page, its lines where the PDF breaks
    // them. Null when the page does not exist.
    QImage renderPage(int page, int dotsPerInch) const;

private:
    ManualDocument() = default;

    QString m_title;
    QStringList m_headings;
    QString m_lastParagraph;
    QStringList m_pictureNames;
    std::shared_ptr<QTextDocument> m_document;
};

// What a typeset document would not show on its pages 1..pageCount (each pageHeight high): a
// heading of `headings` or the paragraph `lastParagraph` not standing whole on one of those
// pages as they stand in the source, or any other text of the document that does not. Empty when
// everything is shown; otherwise the cause, naming the text and the chapter it belongs to.
QString textNotShown(const QTextDocument& typeset, qreal pageHeight, int pageCount,
                     const QStringList& headings, const QString& lastParagraph);

} // namespace kez::manual
