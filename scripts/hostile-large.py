#!/usr/bin/env python3
"""Writes the larger hostile packages into a directory: inputs too large to keep beside the
small ones in ../shared/hostile (a part of 510 MiB inflates from half a megabyte, but the
packages that show it are still hundreds of kilobytes each), made the same way every time.

    scripts/hostile-large.py OUTDIR

Each must convert, or fail with a one-line message, within 10 seconds and 1 GB
(scripts/test.sh runs them through scripts/hostile.sh with that budget). Names say what a
package holds and how much:

  xml_document_510mib      a main part of 510 MiB of empty paragraphs (a 4 GB tree when parsed)
  xml_custom_510mib        a custom XML part of 510 MiB of empty elements
  repeat_text_2000x64k     a repeating section of 2,000 copies of a run of 64 KiB of text
  paragraphs_700000        700,000 empty paragraphs
  pagebreaks_49000         49,000 page breaks in one run
  pagebreaks_1000000       a million page breaks in one run
  header_words_49000x2000  2,000 words of header over 49,000 pages
  svg_use_20x1e6           20 SVG pictures, each a million shapes through nested <use>
  font_size_min_int        a run whose w:sz is -2147483648
  picture_1emu             a picture 1 EMU wide
  page_10twips             a page 10 twips wide
  footnote_3000lines_x201  a footnote of 3,000 lines cited by 201 paragraphs
  footnotes_400x2pages     400 footnotes of two pages each, one cited by each paragraph
"""
import os
import sys
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
     'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
     'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
     'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
     'xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml"')

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Default Extension="png" ContentType="image/png"/>'
    '<Default Extension="svg" ContentType="image/svg+xml"/>'
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
    'officedocument.wordprocessingml.document.main+xml"/></Types>')

PACKAGE_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
    'relationships/officeDocument" Target="word/document.xml"/></Relationships>')

REL = ('<Relationship Id="{id}" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
       'relationships/{type}" Target="{target}"/>')

# A 1x1 white PNG.
PNG = bytes.fromhex(
    '89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489'
    '0000000d49444154789c63f8ffffff7f0009fb03fd2a86e38a0000000049454e44ae426082')


def document(body, sect=''):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<w:document {W}><w:body>{body}{sect}</w:body></w:document>')


def rels(entries):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + ''.join(REL.format(id=i, type=t, target=g) for i, t, g in entries) +
            '</Relationships>')


class Package:
    """A .docx written part by part, every part deflated at the highest level."""

    def __init__(self, path):
        self.zip = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=9)
        self.part('[Content_Types].xml', CONTENT_TYPES)
        self.part('_rels/.rels', PACKAGE_RELS)

    def part(self, name, data):
        self.zip.writestr(name, data.encode() if isinstance(data, str) else data)

    def repeated_part(self, name, head, unit, total_bytes, tail):
        """A part of `head`, then `unit` repeated to `total_bytes`, then `tail`, streamed."""
        chunk = unit * ((1 << 20) // len(unit))  # about a megabyte of whole units
        with self.zip.open(name, 'w', force_zip64=True) as out:
            out.write(head.encode())
            written = 0
            while written + len(chunk) <= total_bytes:
                out.write(chunk.encode())
                written += len(chunk)
            out.write(tail.encode())

    def close(self):
        self.zip.close()


def paragraph(text):
    return f'<w:p><w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


def inline_picture(rel_id, cx, cy):
    return ('<w:p><w:r><w:drawing><wp:inline>'
            f'<wp:extent cx="{cx}" cy="{cy}"/><wp:docPr id="1" name="p"/>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">'
            f'<pic:pic><pic:blipFill><a:blip r:embed="{rel_id}"/></pic:blipFill>'
            f'<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
            '<a:prstGeom prst="rect"/></pic:spPr></pic:pic></a:graphicData></a:graphic>'
            '</wp:inline></w:drawing></w:r></w:p>')


MIB = 1 << 20


def xml_document_510mib(p):
    head = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>'
    p.repeated_part('word/document.xml', head, '<w:p/>', 510 * MIB, '</w:body></w:document>')


def xml_custom_510mib(p):
    p.part('word/document.xml', document(paragraph('text')))
    p.part('word/_rels/document.xml.rels', rels([('c1', 'customXml', '../customXml/item1.xml')]))
    p.repeated_part('customXml/item1.xml', '<r>', '<a/>', 510 * MIB, '</r>')


def repeat_text_2000x64k(p):
    store = '{11111111-1111-1111-1111-111111111111}'
    text = 'amplified ' * (64 * 1024 // 10)
    body = ('<w:sdt><w:sdtPr><w15:repeatingSection/>'
            f'<w:dataBinding w:xpath="/r/a" w:storeItemID="{store}"/></w:sdtPr>'
            f'<w:sdtContent>{paragraph(text)}</w:sdtContent></w:sdt>')
    p.part('word/document.xml', document(body))
    p.part('word/_rels/document.xml.rels', rels([('c1', 'customXml', '../customXml/item1.xml')]))
    p.part('customXml/item1.xml', '<r>' + '<a/>' * 2000 + '</r>')
    p.part('customXml/itemProps1.xml',
           '<ds:datastoreItem xmlns:ds="http://schemas.openxmlformats.org/officeDocument/2006/'
           f'customXml" ds:itemID="{store}"/>')


def paragraphs_700000(p):
    p.part('word/document.xml', document('<w:p/>' * 700_000))


def page_breaks(n):
    def make(p):
        p.part('word/document.xml',
               document('<w:p><w:r>' + '<w:br w:type="page"/>' * n + '</w:r></w:p>'))
    return make


def header_words_49000x2000(p):
    words = ' '.join(f'w{i % 100}' for i in range(2000))
    p.part('word/header1.xml',
           f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr {W}>'
           f'{paragraph(words)}</w:hdr>')
    p.part('word/_rels/document.xml.rels', rels([('h', 'header', 'header1.xml')]))
    sect = '<w:sectPr><w:headerReference w:type="default" r:id="h"/></w:sectPr>'
    p.part('word/document.xml',
           document('<w:p><w:r>' + '<w:br w:type="page"/>' * 49_000 + '</w:r></w:p>', sect))


def svg_nested_use(levels, fan):
    defs = ['<g id="a0"><rect width="1" height="1"/></g>']
    for i in range(1, levels + 1):
        defs.append(f'<g id="a{i}">' + f'<use xlink:href="#a{i - 1}"/>' * fan + '</g>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="100" height="100"><defs>{"".join(defs)}</defs>'
            f'<use xlink:href="#a{levels}"/></svg>')


def svg_use_20x1e6(p):
    entries = []
    body = ''
    for i in range(20):
        # Each picture differs by a comment, so none is shared with another.
        p.part(f'word/media/s{i}.svg', svg_nested_use(6, 10) + f'<!-- {i} -->')
        entries.append((f's{i}', 'image', f'media/s{i}.svg'))
        body += inline_picture(f's{i}', 914400, 914400)
    p.part('word/_rels/document.xml.rels', rels(entries))
    p.part('word/document.xml', document(body))


def font_size_min_int(p):
    body = ('<w:p><w:r><w:t>before</w:t></w:r><w:r><w:rPr><w:sz w:val="-2147483648"/>'
            '<w:szCs w:val="-2147483648"/></w:rPr><w:t>odd size</w:t></w:r></w:p>'
            + paragraph('after'))
    p.part('word/document.xml', document(body))


def picture_1emu(p):
    p.part('word/media/p.png', PNG)
    p.part('word/_rels/document.xml.rels', rels([('p', 'image', 'media/p.png')]))
    p.part('word/document.xml',
           document(paragraph('before') + inline_picture('p', 1, 914400) + paragraph('after')))


def page_10twips(p):
    sect = ('<w:sectPr><w:pgSz w:w="10" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>')
    p.part('word/document.xml', document(paragraph('a page too narrow for its margins'), sect))


def footnotes_part(notes):
    """A footnotes part of the notes (id, paragraphs XML), and its relationship."""
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<w:footnotes {W}>'
            + ''.join(f'<w:footnote w:id="{i}">{body}</w:footnote>' for i, body in notes) +
            '</w:footnotes>')


def citing(k, note_id):
    return (f'<w:p><w:r><w:t xml:space="preserve">cite{k} </w:t></w:r>'
            f'<w:r><w:footnoteReference w:id="{note_id}"/></w:r></w:p>')


def note_of_lines(lines):
    return '<w:p><w:r>' + '<w:t>note line</w:t><w:br/>' * lines + '</w:r></w:p>'


def footnote_3000lines_x201(p):
    p.part('word/_rels/document.xml.rels', rels([('f', 'footnotes', 'footnotes.xml')]))
    p.part('word/footnotes.xml', footnotes_part([(1, note_of_lines(3000))]))
    p.part('word/document.xml', document(''.join(citing(k, 1) for k in range(201))))


def footnotes_400x2pages(p):
    p.part('word/_rels/document.xml.rels', rels([('f', 'footnotes', 'footnotes.xml')]))
    p.part('word/footnotes.xml',
           footnotes_part([(k + 1, note_of_lines(130)) for k in range(400)]))
    p.part('word/document.xml', document(''.join(citing(k, k + 1) for k in range(400))))


CASES = {
    'xml_document_510mib': xml_document_510mib,
    'xml_custom_510mib': xml_custom_510mib,
    'repeat_text_2000x64k': repeat_text_2000x64k,
    'paragraphs_700000': paragraphs_700000,
    'pagebreaks_49000': page_breaks(49_000),
    'pagebreaks_1000000': page_breaks(1_000_000),
    'header_words_49000x2000': header_words_49000x2000,
    'svg_use_20x1e6': svg_use_20x1e6,
    'font_size_min_int': font_size_min_int,
    'picture_1emu': picture_1emu,
    'page_10twips': page_10twips,
    'footnote_3000lines_x201': footnote_3000lines_x201,
    'footnotes_400x2pages': footnotes_400x2pages,
}


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: hostile-large.py OUTDIR')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in CASES.items():
        p = Package(os.path.join(out, name + '.docx'))
        make(p)
        p.close()


if __name__ == '__main__':
    main()
