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
  chart_sparse_3x1024      three charts of 1,024 named series, each stating 100,000 points and
                           giving none
  chart_sparse_200         200 charts whose one series states 100,000 points and gives none
                           (more than the model may hold)
  emf_polyline_4000000     a metafile picture of one polyline of 4,000,000 points
  textboxes_nested_40      40 text boxes, each in the text of the one before
  groups_nested_3000       a drawing of 3,000 groups nested one in another
  equations_nested_deep    fractions and delimiters nested past the element depth limit
  eq_field_nested_300      an EQ field of 300 nested fractions with a stored result
  fonts_embedded_4x500mib  four embedded fonts of 500 MiB each (a 2 MB package)
"""
import os
import sys
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
     'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
     'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
     'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
     'xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml" '
     'xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" '
     'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
     'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"')

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Default Extension="png" ContentType="image/png"/>'
    '<Default Extension="svg" ContentType="image/svg+xml"/>'
    '<Default Extension="emf" ContentType="image/x-emf"/>'
    '<Default Extension="odttf" ContentType="application/vnd.openxmlformats-officedocument.obfuscatedFont"/>'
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


# ---- Budgets of charts, metafiles, nesting and embedded fonts

def chart_part(series):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart">'
            f'<c:chart><c:plotArea><c:lineChart>{series}</c:lineChart></c:plotArea></c:chart>'
            '</c:chartSpace>')


def inline_chart(rel_id):
    return ('<w:p><w:r><w:drawing><wp:inline><wp:extent cx="4572000" cy="2743200"/>'
            '<wp:docPr id="1" name="c"/><a:graphic><a:graphicData '
            'uri="http://schemas.openxmlformats.org/drawingml/2006/chart">'
            '<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
            f'r:id="{rel_id}"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>')


def sparse_series(name):
    return (f'<c:ser><c:tx><c:v>{name}</c:v></c:tx><c:cat><c:strLit><c:ptCount val="100000"/>'
            '</c:strLit></c:cat><c:val><c:numLit><c:ptCount val="100000"/></c:numLit></c:val>'
            '</c:ser>')


def sparse_charts(charts, series):
    def make(p):
        part = chart_part(''.join(sparse_series(f's{i}') for i in range(series)))
        entries = []
        body = paragraph('before')
        for i in range(charts):
            p.part(f'word/charts/chart{i}.xml', part)
            entries.append((f'c{i}', 'chart', f'charts/chart{i}.xml'))
            body += inline_chart(f'c{i}')
        p.part('word/_rels/document.xml.rels', rels(entries))
        p.part('word/document.xml', document(body + paragraph('after')))
    return make


def emf_record(kind, data):
    return (kind.to_bytes(4, 'little') + (8 + len(data)).to_bytes(4, 'little') + data)


def emf_polyline(points):
    def s32(*vs):
        return b''.join(v.to_bytes(4, 'little', signed=True) for v in vs)
    header = (s32(0, 0, 1000, 1000) + s32(0, 0, 26458, 26458) + b' EMF' + s32(0x10000, 0, 3)
              + b'\0' * 4 + s32(0, 0, 0) + s32(1920, 1080, 508, 286))
    # A zigzag of 16-bit points, so no two neighbours are equal.
    pts = b''.join((i % 1000).to_bytes(2, 'little') + (i % 7 * 100).to_bytes(2, 'little')
                   for i in range(4096))
    pts = pts * (points // 4096) + pts[:4 * (points % 4096)]
    poly = s32(0, 0, 1000, 1000) + points.to_bytes(4, 'little') + pts
    eof = s32(0, 16, 20)
    return emf_record(1, header) + emf_record(87, poly) + emf_record(14, eof)


def emf_polyline_4000000(p):
    p.part('word/media/m.emf', emf_polyline(4_000_000))
    p.part('word/_rels/document.xml.rels', rels([('m', 'image', 'media/m.emf')]))
    p.part('word/document.xml', document(paragraph('before') + inline_picture('m', 914400, 914400)
                                         + paragraph('after')))


def text_box(content):
    return ('<w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/>'
            '<wp:docPr id="1" name="t"/><a:graphic><a:graphicData '
            'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
            '<wps:spPr><a:prstGeom prst="rect"/></wps:spPr><wps:txbx><w:txbxContent>'
            f'{content}</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData>'
            '</a:graphic></wp:inline></w:drawing></w:r>')


def textboxes_nested_40(p):
    inner = paragraph('innermost')
    for i in range(40):
        inner = f'<w:p><w:r><w:t>box {39 - i}</w:t></w:r>{text_box(inner)}</w:p>'
    p.part('word/document.xml', document(paragraph('before') + inner + paragraph('after')))


def groups_nested_3000(p):
    shape = '<wps:wsp><wps:spPr><a:prstGeom prst="rect"/></wps:spPr><wps:bodyPr/></wps:wsp>'
    groups = '<wpg:grpSp>' * 3000 + shape + '</wpg:grpSp>' * 3000
    drawing = ('<w:p><w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/>'
               '<wp:docPr id="1" name="g"/><a:graphic><a:graphicData '
               'uri="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup">'
               f'<wpg:wgp>{groups}</wpg:wgp></a:graphicData></a:graphic></wp:inline>'
               '</w:drawing></w:r></w:p>')
    p.part('word/document.xml', document(paragraph('before') + drawing + paragraph('after')))


def equations_nested_deep(p):
    run = '<m:r><m:t>x</m:t></m:r>'
    fractions = '<m:f><m:num>' * 300 + run + ('</m:num><m:den>' + run + '</m:den></m:f>') * 300
    fences = '<m:d><m:e>' * 300 + run + '</m:e></m:d>' * 300
    body = ''.join(f'<w:p><m:oMathPara><m:oMath>{e}</m:oMath></m:oMathPara></w:p>'
                   f'<w:p><m:oMath>{e}</m:oMath></w:p>' for e in (fractions, fences))
    p.part('word/document.xml', document(paragraph('before') + body + paragraph('after')))


def eq_field_nested_300(p):
    code = 'EQ ' + '\\f(' * 300 + '1' + ',2)' * 300
    body = ('<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
            f'<w:r><w:instrText xml:space="preserve"> {code} </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>stored result</w:t></w:r>'
            '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')
    p.part('word/document.xml', document(paragraph('before') + body + paragraph('after')))


def fonts_embedded_4x500mib(p):
    key = '{00000000-0000-0000-0000-000000000000}'
    fonts = ''.join(f'<w:font w:name="F{i}"><w:embedRegular r:id="f{i}" w:fontKey="{key}"/>'
                    '</w:font>' for i in range(4))
    p.part('word/fontTable.xml', '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
           f'<w:fonts {W}>{fonts}</w:fonts>')
    p.part('word/_rels/fontTable.xml.rels',
           rels([(f'f{i}', 'font', f'fonts/font{i}.odttf') for i in range(4)]))
    for i in range(4):
        p.repeated_part(f'word/fonts/font{i}.odttf', '', '\0' * 4096, 500 * MIB, str(i))
    p.part('word/_rels/document.xml.rels', rels([('t', 'fontTable', 'fontTable.xml')]))
    body = ''.join(f'<w:p><w:r><w:rPr><w:rFonts w:ascii="F{i}"/></w:rPr><w:t>font {i}</w:t>'
                   '</w:r></w:p>' for i in range(4))
    p.part('word/document.xml', document(body))


HARDENING_CASES = {
    'chart_sparse_3x1024': sparse_charts(3, 1024),
    'chart_sparse_200': sparse_charts(200, 1),
    'emf_polyline_4000000': emf_polyline_4000000,
    'textboxes_nested_40': textboxes_nested_40,
    'groups_nested_3000': groups_nested_3000,
    'equations_nested_deep': equations_nested_deep,
    'eq_field_nested_300': eq_field_nested_300,
    'fonts_embedded_4x500mib': fonts_embedded_4x500mib,
}


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: hostile-large.py OUTDIR')
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in {**CASES, **HARDENING_CASES}.items():
        p = Package(os.path.join(out, name + '.docx'))
        make(p)
        p.close()


if __name__ == '__main__':
    main()
