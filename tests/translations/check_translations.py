#!/usr/bin/env python3
"""Fails when a text a user sees has no finished translation in one of the interface's languages.

The translation files are first brought up to date with the sources in a scratch copy (as
scripts/update-translations.sh would), so a tr() text added without a translation is caught even
when nobody ran the update. A translation must also keep the source's %1, %2 ... placeholders, or
the filled-in value would go missing from the message.

usage: check_translations.py LUPDATE SOURCE_DIR SCRATCH_DIR
"""
import re, shutil, subprocess, sys, xml.etree.ElementTree as ET
from pathlib import Path

LANGUAGES = ('zh_CN', 'en')


def placeholders(text):
    return sorted(set(re.findall(r'%L?\d', text or '')))


def main():
    lupdate, source, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    scratch.mkdir(parents=True, exist_ok=True)
    files = []
    for lang in LANGUAGES:
        copy = scratch / f'kez_{lang}.ts'
        shutil.copyfile(source / 'translations' / copy.name, copy)
        files.append(copy)
    subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none', '-extensions', 'cpp,h',
                    str(source / 'src'), '-ts', *map(str, files)], check=True)
    faults = []
    count = 0
    for lang, path in zip(LANGUAGES, files):
        for context in ET.parse(path).getroot().iter('context'):
            name = context.findtext('name')
            for message in context.iter('message'):
                count += 1
                text = message.findtext('source')
                translation = message.find('translation')
                if translation.get('type') in ('unfinished', 'vanished', 'obsolete') or not (translation.text or '').strip():
                    faults.append(f'{lang}: not translated: {name}: {text!r}')
                elif placeholders(text) != placeholders(translation.text):
                    faults.append(f'{lang}: placeholders differ: {name}: {text!r} -> {translation.text!r}')
    for fault in faults:
        print(fault)
    print(f'{count} messages checked, {len(faults)} faults')
    if count == 0:
        print('no message found: the sources were not read')
        return 1
    return 1 if faults else 0


sys.exit(main())
