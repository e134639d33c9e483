#!/usr/bin/env python3
# Writes the crafted spreadsheet named by the first argument to the path in
# the second: files a few hundred kilobytes long that would take gigabytes or
# minutes to read if their repeats, sizes and declarations were taken at
# their word, and files no spreadsheet program writes. Each sheet is called
# "Foglio" and starts with the heading row "Nome set".
import sys
import zipfile

M = 'http://schemas.openxmlformats.org/'
MAIN = M + 'spreadsheetml/2006/main'
REL = M + 'officeDocument/2006/relationships'
PKG = M + 'package/2006/relationships'
ODF = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
MB = 1024 * 1024


def rels(*items):
    return ('<Relationships xmlns="%s">' % PKG
            + ''.join('<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % item for item in items)
            + '</Relationships>')


def chunks(*pieces):
    """Pieces of text, or (text, times) for a text written that many times."""
    for piece in pieces:
        if isinstance(piece, tuple):
            text, times = piece
            block = text * max(1, MB // len(text))
            whole, rest = divmod(times * len(text), len(block))
            for _ in range(whole):
                yield block
            yield block[:rest]
        else:
            yield piece


def write(z, name, *pieces):
    with z.open(name, 'w', force_zip64=True) as f:
        for c in chunks(*pieces):
            f.write(c.encode('utf-8'))


HEADING = '<row r="1"><c r="A1" t="inlineStr"><is><t>Nome set</t></is></c></row>'


def xlsx(path, rows, shared=None, before='', workbook_doctype='', twice=False):
    """`rows`: the pieces of the sheet after its heading row; `shared`: the
    pieces of the shared strings' part, or None; `before`: what comes before
    the sheet's root element."""
    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)
    write(z, '_rels/.rels', rels(('rId1', REL, 'officeDocument', 'xl/workbook.xml')))
    write(z, 'xl/workbook.xml', workbook_doctype + '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
          '<sheet name="Foglio" sheetId="1" r:id="rId1"/></sheets></workbook>' % (MAIN, REL))
    items = [('rId1', REL, 'worksheet', 'worksheets/sheet1.xml')]
    if shared is not None:
        items.append(('rId2', REL, 'sharedStrings', 'sharedStrings.xml'))
    write(z, 'xl/_rels/workbook.xml.rels', rels(*items))
    if shared is not None:
        write(z, 'xl/sharedStrings.xml', *shared)
    sheet = [before + '<worksheet xmlns="%s"><sheetData>' % MAIN + HEADING] + list(rows) + ['</sheetData></worksheet>']
    write(z, 'xl/worksheets/sheet1.xml', *sheet)
    if twice:
        write(z, 'xl/worksheets/sheet1.xml', *sheet)
    z.close()


def ods(path, rows, before='', manifest=None):
    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
    if manifest is not None:
        write(z, 'META-INF/manifest.xml', manifest)
    head = (before + '<office:document-content %s><office:body><office:spreadsheet><table:table table:name="Foglio">'
            '<table:table-row><table:table-cell office:value-type="string"><text:p>Nome set</text:p>'
            '</table:table-cell></table:table-row>' % ODF)
    write(z, 'content.xml', head, *rows, '</table:table></office:spreadsheet></office:body></office:document-content>')
    z.close()


def cell(text, attributes=''):
    return '<table:table-cell office:value-type="string"%s><text:p>%s</text:p></table:table-cell>' % (attributes, text)


def laughs():
    doctype = '<!DOCTYPE sst [<!ENTITY a0 "ahah">'
    for i in range(1, 13):
        doctype += '<!ENTITY a%d "%s">' % (i, ('&a%d;' % (i - 1)) * 10)
    return doctype + ']>'


def encrypted_entries(path):
    """An .xlsx whose entries say their data is encrypted, as a zip tool
    writes them when given a password."""
    xlsx(path, ['<row r="2"><c r="A2" t="inlineStr"><is><t>Faro</t></is></c></row>'])
    data = bytearray(open(path, 'rb').read())
    for signature, flags in ((b'PK\x03\x04', 6), (b'PK\x01\x02', 8)):
        at = data.find(signature)
        while at >= 0:
            data[at + flags] |= 1
            at = data.find(signature, at + 4)
    open(path, 'wb').write(data)


def compound(path):
    """The start of a compound file holding an encrypted workbook: the
    container's signature, and a directory that names the streams."""
    header = b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + bytes(504)
    entries = b''
    for name in ('Root Entry', 'EncryptionInfo', 'EncryptedPackage'):
        encoded = name.encode('utf-16-le') + b'\0\0'
        entries += encoded + bytes(64 - len(encoded)) + len(encoded).to_bytes(2, 'little') + bytes(62)
    open(path, 'wb').write(header + entries + bytes(4096))


def build(case, path):
    inline = '<row r="2"><c r="A2" t="inlineStr"><is><t>%s</t></is></c></row>'
    if case == 'ods: a cell of 300 million letters':
        ods(path, ['<table:table-row><table:table-cell office:value-type="string"><text:p>', ('a', 300 * MB),
                   '</text:p></table:table-cell></table:table-row>'])
    elif case == 'ods: a value repeated past the last column':
        ods(path, ['<table:table-row>' + cell('x', ' table:number-columns-repeated="2000000000"') + '</table:table-row>'])
    elif case == 'ods: a row repeated past the last row':
        ods(path, ['<table:table-row table:number-rows-repeated="2000000">' + cell('x') + '</table:table-row>'])
    elif case == 'ods: repeats beyond any number, then a value':
        huge = '<table:table-row table:number-rows-repeated="9223372036854775807"><table:table-cell/></table:table-row>'
        ods(path, [huge, huge, '<table:table-row>' + cell('x') + '</table:table-row>'])
    elif case == 'ods: empty cells beyond any number, then a value':
        ods(path, ['<table:table-row><table:table-cell table:number-columns-repeated="9223372036854775807"/>'
                   '<table:table-cell table:number-columns-repeated="9223372036854775807"/>' + cell('x')
                   + '</table:table-row>'])
    elif case == 'ods: a value over the whole sheet':
        ods(path, ['<table:table-row table:number-rows-repeated="1048575">'
                   + cell('x', ' table:number-columns-repeated="16384"') + '</table:table-row>'])
    elif case == 'ods: spaces beyond a cell':
        ods(path, ['<table:table-row><table:table-cell office:value-type="string"><text:p>',
                   ('<text:s text:c="1000000"/>', 40), '</text:p></table:table-cell></table:table-row>'])
    elif case == 'ods: an entity declared':
        ods(path, ['<table:table-row>' + cell('&marca;') + '</table:table-row>'],
            before='<!DOCTYPE office:document-content [<!ENTITY marca "Blokko">]>')
    elif case == 'ods: protected by a password':
        ods(path, ['<table:table-row>' + cell('Faro') + '</table:table-row>'],
            manifest='<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
                     '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">'
                     '<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="AAAA">'
                     '<manifest:algorithm manifest:algorithm-name="Blowfish CFB" manifest:initialisation-vector="AAAA"/>'
                     '</manifest:encryption-data></manifest:file-entry></manifest:manifest>')
    elif case == 'ods: the empty tail of a sheet':
        ods(path, ['<table:table-row>' + cell('Faro') + '<table:table-cell table:number-columns-repeated="16383"/>'
                   '</table:table-row><table:table-row table:number-rows-repeated="1048574">'
                   '<table:table-cell table:number-columns-repeated="16384"/></table:table-row>'])
    elif case == 'xlsx: a cell of 300 million letters':
        xlsx(path, ['<row r="2"><c r="A2" t="inlineStr"><is><t>', ('a', 300 * MB), '</t></is></c></row>'])
    elif case == 'xlsx: a cell past the last column':
        xlsx(path, ['<row r="2"><c r="XFE2" t="inlineStr"><is><t>x</t></is></c></row>'])
    elif case == 'xlsx: a row of cells without end':
        xlsx(path, ['<row r="2">', ('<c><v>1</v></c>', 20000), '</row>'])
    elif case == 'xlsx: a row past the last row':
        xlsx(path, ['<row r="1048577"><c r="A1048577" t="inlineStr"><is><t>x</t></is></c></row>'])
    elif case == 'xlsx: a row number beyond any number':
        xlsx(path, ['<row r="99999999999999999999999999"><c t="inlineStr"><is><t>x</t></is></c></row>'])
    elif case == 'xlsx: a row of too much text':
        xlsx(path, ['<row r="2">', ('<c t="inlineStr"><is><t>' + 'b' * 30000 + '</t></is></c>', 10), '</row>'])
    elif case == 'xlsx: shared strings beyond the bound':
        xlsx(path, [inline % 'Faro'], shared=['<sst xmlns="%s">' % MAIN, ('<si><t>abcdefghijklmnopqrst</t></si>', 1500000), '</sst>'])
    elif case == 'xlsx: a shared string of 300 million letters':
        xlsx(path, [inline % 'Faro'], shared=['<sst xmlns="%s"><si><t>' % MAIN, ('a', 300 * MB), '</t></si></sst>'])
    elif case == 'xlsx: a shared string beyond a cell':
        xlsx(path, ['<row r="2"><c r="A2" t="s"><v>0</v></c></row>'],
             shared=['<sst xmlns="%s"><si><t>' % MAIN, ('c', 40000), '</t></si></sst>'])
    elif case == 'xlsx: a shared string that is not there':
        xlsx(path, ['<row r="2"><c r="A2" t="s"><v>1</v></c></row><row r="3"><c r="A3" t="s"><v>7</v></c></row>'],
             shared=['<sst xmlns="%s"><si><t>Faro</t></si><si><t>Nave</t></si></sst>' % MAIN])
    elif case == 'xlsx: an entity declared in the sheet':
        xlsx(path, [inline % '&marca;'], before='<!DOCTYPE worksheet [<!ENTITY marca "Blokko">]>')
    elif case == 'xlsx: laughs in the shared strings':
        xlsx(path, ['<row r="2"><c r="A2" t="s"><v>0</v></c></row>'],
             shared=[laughs() + '<sst xmlns="%s"><si><t>&a12;</t></si></sst>' % MAIN])
    elif case == 'xlsx: an entity declared in the workbook':
        xlsx(path, [inline % 'Faro'], workbook_doctype='<!DOCTYPE workbook [<!ENTITY nome "Foglio">]>')
    elif case == 'xlsx: shared strings nested without end':
        xlsx(path, ['<row r="2"><c r="A2" t="s"><v>0</v></c></row>'],
             shared=['<sst xmlns="%s"><si><t>Faro</t></si><si>' % MAIN, ('<r>', 300000), ('</r>', 300000), '</si></sst>'])
    elif case == 'xlsx: shared strings cut short':
        xlsx(path, ['<row r="2"><c r="A2" t="s"><v>0</v></c></row>'],
             shared=['<sst xmlns="%s"><si><t>Faro</t></si><si><t>Na' % MAIN])
    elif case == 'xlsx: the sheet named twice':
        xlsx(path, [inline % 'Faro'], twice=True)
    elif case == 'xlsx: an endless attribute':
        xlsx(path, ['<row r="2"><c r="A2" t="inlineStr" x="', ('a', 300 * MB), '"><is><t>x</t></is></c></row>'])
    elif case == 'xlsx: entries encrypted':
        encrypted_entries(path)
    elif case == 'xlsx: protected by a password':
        compound(path)
    elif case == 'xlsx: these rows and shared strings':
        xlsx(path, [open(sys.argv[3], encoding='utf-8').read()], shared=[open(sys.argv[4], encoding='utf-8').read()])
    elif case == 'csv: a row wider than a sheet':
        open(path, 'w').write('Nome set\r\n' + 'x,' * 20000 + 'x\r\n')
    elif case == 'csv: a table of the program wider than a sheet':
        open(path, 'w').write('<html><table><tr><th>Nome set</th></tr><tr>' + '<td>x</td>' * 20000 + '</tr></table></html>')
    elif case == 'csv: a row of too much text':
        open(path, 'w').write('Nome set\r\nFaro\r\n' + ','.join(['d' * 30000] * 10) + '\r\n')
    else:
        sys.exit('no such case: ' + case)


if __name__ == '__main__':
    build(sys.argv[1], sys.argv[2])  # some cases read their parts from the arguments after
