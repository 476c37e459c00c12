#!/usr/bin/env python3
"""Checks the batch command's data formats with independent tools: every JSON document against
the schema in docs/ (a real JSON Schema validator) and read back to the same text, every HTML page
through Python's HTML parser: elements nested and closed, nothing that runs or loads anything.

Usage: data_formats_check.py SCHEMA FILE...   (FILE ending in .json or .html)
Exit 0 when all pass, 1 when any fails, 77 when the validator is not installed."""
import json
import sys
from html.parser import HTMLParser

try:
    import jsonschema
except ImportError:
    print("SKIP: python3-jsonschema is not installed")
    sys.exit(77)

VOID = {"meta", "br", "hr", "link", "img", "input", "wbr", "col", "source", "area", "base"}
FORBIDDEN = {"script", "link", "img", "iframe", "object", "embed", "base", "form", "frame"}
TITLE_STARTS = ("USE ", "Button ", "Pause ", "CheckBox", "Option", "Text", "Image", "List")


class PageChecker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open, self.problems, self.marked, self.screens = [], [], 0, 0

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag in FORBIDDEN:
            self.problems.append(f"<{tag}> on the page")
        for name, value in attrs:
            if name.startswith("on") or name in ("src", "srcset"):
                self.problems.append(f"attribute {name} on <{tag}>")
            if name == "href" and not (value or "").startswith("#"):
                self.problems.append(f"link out of the page: {value}")
        if tag == "pre" and attributes.get("class") == "screen":
            self.screens += 1
        if tag == "span" and "f" in (attributes.get("class") or "").split():
            self.marked += 1
            # An entry is named by its variable, any other control by its word first.
            if not attributes.get("title", "").startswith(TITLE_STARTS):
                self.problems.append("a marked field without its title")
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.problems.append(f"self-closing <{tag}/>")

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.problems.append(f"</{tag}> closes {self.open[-1] if self.open else 'nothing'}")
        else:
            self.open.pop()


def check_json(path, validator):
    text = open(path, encoding="utf-8").read()
    document = json.loads(text)
    problems = [f"{'/'.join(map(str, e.path))}: {e.message}" for e in validator.iter_errors(document)]
    if json.dumps(document, indent=2, ensure_ascii=False) + "\n" != text:
        problems.append("does not read back to the same text")
    return problems


def check_html(path):
    checker = PageChecker()
    text = open(path, encoding="utf-8").read()
    if not text.startswith("<!DOCTYPE html>"):
        checker.problems.append("no doctype")
    checker.feed(text)
    checker.close()
    if checker.open:
        checker.problems.append("unclosed " + " ".join(checker.open))
    if "SCREEN structure!" not in text and checker.screens == 0:
        checker.problems.append("no screen block")
    return checker.problems


def main():
    schema = json.load(open(sys.argv[1], encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = False
    for path in sys.argv[2:]:
        problems = check_json(path, validator) if path.endswith(".json") else check_html(path)
        for problem in problems:
            print(f"FAIL: {path}: {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
