#!/usr/bin/env python3
"""Writes COUNT random Clarion sources into DIR (random_sources.py DIR COUNT [SEED]), to compare
the reports of two builds over: screens of every control, REPEAT and OPTION, pictures, literals
with <codes> and {repeats}, procedure code, comments and OMIT blocks, several screens, the lenient
forms (any case, TABs, ";", EVERY), Windows-dialect WINDOW structures with "|" continuations, CR LF
or LF, long lines, stray bytes, Ctrl-Z; a quarter are mangled copies of the others. The same SEED
writes the same files."""
import os
import random
import sys


def make_source(rnd):
    words = ["Name", "&Ok", "Total:", "<196>{8}", "a b", "Tab<9>x", "''q''", "<205>{3}", "Cust No",
             "|Sub", "<201,205{5},187>", "Menu", "", "x" * 90, "Ä é", "<0>"]
    pictures = ["@s10", "@S3", "@n-5", "@N3.2", "@D1", "@d6", "@T1", "@p(###)p", "@n_7", "@S200",
                "@K###K", "@E12.2", "@s", "@"]
    lines = []
    fields = [0]

    def case(text):
        if rnd.random() < 0.15:
            return "".join(c.lower() if rnd.random() < 0.5 else c for c in text)
        return text

    def place():
        if rnd.random() < 0.2:
            return "COL(%d)" % rnd.randint(0, 90)
        return "ROW(%d,%d)" % (rnd.randint(0, 30), rnd.randint(0, 90))

    def word():
        return rnd.choice(words) + (rnd.choice(words) if rnd.random() < 0.3 else "")

    def use():
        fields[0] += 1
        return "USE(%s:F%d)" % (rnd.choice(["GEN", "ORD", "S"]), fields[0])

    def control(in_option):
        kind = rnd.randint(0, 11)
        if in_option and kind < 4:
            return "RADIO('%s')" % word()
        return [
            lambda: "STRING('%s')" % word(),
            lambda: "STRING(%s),%s" % (rnd.choice(pictures), use()),
            lambda: "ENTRY(%s),%s%s" % (rnd.choice(pictures), use(),
                                        rnd.choice(["", ",SKIP", ",REQ", ",INS"])),
            lambda: "ENTRY(%s)" % rnd.choice(pictures),
            lambda: "PROMPT('%s')" % word(),
            lambda: "BUTTON('%s')%s" % (word(), rnd.choice(["", ",USE(?B)", ",KEY(13)"])),
            lambda: "CHECK('%s'),%s" % (word(), use()),
            lambda: "TEXT,%s" % use(),
            lambda: "LIST,%s" % use(),
            lambda: "STRING(%d)" % rnd.randint(0, 99),
            lambda: "IMAGE('%s')" % word(),
            lambda: "MENU('%s')" % word(),
        ][kind]()

    def body(depth, in_option, count):
        indent = " " * (7 + 2 * depth)
        for _ in range(count):
            pick = rnd.random()
            label = ("Lbl%d " % rnd.randint(1, 9)) if rnd.random() < 0.05 else ""
            if pick < 0.08 and depth < 2:
                lines.append(label + indent + case("%s REPEAT(%d%s)%s" % (
                    place(), rnd.randint(0, 30), rnd.choice(["", ",%d" % rnd.randint(0, 4)]),
                    rnd.choice(["", ",EVERY(%d,%d)" % (rnd.randint(0, 3), rnd.randint(0, 12))]))))
                body(depth + 1, in_option, rnd.randint(0, 4))
                lines.append(indent + ".")
            elif pick < 0.14 and depth < 2:
                lines.append(indent + case("%sOPTION,%s" % (rnd.choice(["", place() + " "]), use())))
                body(depth + 1, True, rnd.randint(0, 5))
                lines.append(indent + ".")
            elif pick < 0.2:
                statements = [place() + " " + control(in_option) for _ in range(rnd.randint(2, 3))]
                lines.append(label + indent + case(";".join(statements)))
            elif pick < 0.23:
                lines.append(indent + "! " + word())
            elif pick < 0.25:
                lines.append("\t" + case(place() + "\t" + control(in_option)))
            else:
                lines.append(label + indent + case(place() + " " + control(in_option)) +
                             rnd.choice(["", "", "  ! note", " ."]))

    def screen():
        name = rnd.choice(["Scr", "Main", "S%d" % rnd.randint(1, 99), "_X"])
        header = "%s SCREEN %s" % (name, rnd.choice([
            "WINDOW(%d,%d)" % (rnd.randint(1, 30), rnd.randint(1, 90)),
            "WINDOW(%d,%d),AT(%d,%d),PRE(SCR)" % (rnd.randint(1, 25), rnd.randint(1, 80),
                                                  rnd.randint(0, 20), rnd.randint(0, 60)),
            "PRE(X),HUE(15,1)", ""]))
        lines.append(case(header))
        body(0, False, rnd.randint(0, 25))
        lines.append(rnd.choice(["     .", "  END", " .", "."]))

    def window():
        lines.append(case("Win WINDOW('%s'),AT(%s,%s,%d,%d)%s" % (
            word(), rnd.choice(["", "4"]), rnd.choice(["", "8"]), rnd.randint(10, 400),
            rnd.randint(10, 300), rnd.choice(["", ",GRAY", ",MDI,SYSTEM"]))))
        for _ in range(rnd.randint(0, 12)):
            x, y = rnd.randint(0, 300), rnd.randint(0, 200)
            lines.append("  " + case(rnd.choice([
                "PROMPT('%s'),AT(%d,%d)" % (word(), x, y),
                "ENTRY(%s),AT(%d,%d,40,10),%s" % (rnd.choice(pictures), x, y, use()),
                "BUTTON('%s'),AT(%d,%d,40,12),USE(?B%d)" % (word(), x, y, rnd.randint(1, 9)),
                "STRING('%s'),AT(%d,%d)" % (word(), x, y),
                "CHECK('%s'),AT(%d,%d),%s" % (word(), x, y, use()),
                "ENTRY(@s20),AT(%d,%d,80,10),%s,MSG('a ' & |\n    'b')" % (x, y, use()),
                "SHEET,AT(%d,%d,200,100)" % (x, y), "TAB('%s')" % word(), "END",
            ])))
        lines.append("  END")

    for _ in range(rnd.randint(0, 6)):
        pick = rnd.random()
        lines.append(case(rnd.choice(["Proc%d PROCEDURE" % rnd.randint(1, 99),
                                      "Edit PROCEDURE(Rec)", "Calc FUNCTION(LONG A),LONG",
                                      "Proc PROCEDURE(LONG Id, *STRING Name)",
                                      # labels and keywords the two dialects end otherwise
                                      "Rec.Edit PROCEDURE(LONG X)", "Pay$ PROCEDURE(Rec)",
                                      "?Ask function(LONG A)", "Lbl PROCEDURE.X",
                                      "Tab\tPROCEDURE(LONG A,  LONG B)", "Nul\0 PROCEDURE",
                                      "Two PROCEDURE(LONG A(2))", "Lit PROCEDURE('a;b')"])))
        if pick < 0.5:
            screen()
        elif pick < 0.65:
            window()
        elif pick < 0.75:
            lines.append(case("  OMIT('%s')" % rnd.choice(["***", "END", "", "x"])))
            screen()
            lines.append(rnd.choice(["  ***", "  END", "x"]))
        elif pick < 0.82:
            # A SCREEN where one reading sees it and the other does not: in a MAP, behind a
            # labelled OMIT, under a label only the Windows dialect takes, inside a WINDOW.
            opening, closing = rnd.choice([("  MAP", "  END"), ("Skip OMIT('**')", "  **"),
                                           ("?Q", ""), ("Win WINDOW('w')", " END")])
            if opening == "?Q":
                lines.append("?Q SCREEN WINDOW(3,10)")
                lines.extend(["  ROW(1,1) STRING('q')", " ."])
            else:
                lines.append(case(opening))
                screen()
                lines.append(case(closing))
        else:
            lines.append("Total  LONG")
        lines.append("  CODE")
        for _ in range(rnd.randint(0, 5)):
            lines.append(rnd.choice(["  ! " + word(), "  IF A > 1 THEN B = 2.", "  RETURN",
                                     "  X = 'Scr SCREEN'", "Lbl SCREEN", "  DO Next",
                                     "Lbl\tSCREEN", "Name LONG;Scr SCREEN", "X\tPROCEDURE",
                                     "Y  FUNCTION;Z LONG", "Lbl sCREEN WINDOW(3,10)",
                                     "Saved STRING(20)  ! kept", "S\t\tscreen.", "F fUNCTIONS",
                                     "L" + "x" * rnd.randint(240, 252) + " SCREENX",
                                     "  OMIT('**')", "  **", "'! quoted", "!SCREEN"]))
    newline = rnd.choice(["\r\n", "\r\n", "\n"])
    text = newline.join(lines)
    if rnd.random() < 0.8:
        text += newline
    data = text.encode("cp437", "replace")
    if rnd.random() < 0.05:
        data += b"\x1aafter the end\r\n"
    if rnd.random() < 0.05:
        data = data.replace(b"\r\n", b"\r\n" + b"!" + b"=" * rnd.randint(250, 1000) + b"\r\n", 1)
    return data


def mangle(rnd, data):
    data = bytearray(data)
    for _ in range(rnd.randint(1, 8)):
        if not data:
            break
        at = rnd.randrange(len(data))
        pick = rnd.random()
        if pick < 0.4:
            data[at] = rnd.randrange(256)
        elif pick < 0.7:
            del data[at:at + rnd.randint(1, 20)]
        else:
            data[at:at] = data[rnd.randrange(len(data)):][:rnd.randint(1, 40)]
    return bytes(data)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 23)
    os.makedirs(folder, exist_ok=True)
    made = []
    for n in range(count):
        data = mangle(rnd, rnd.choice(made)) if made and rnd.random() < 0.25 else make_source(rnd)
        made.append(data)
        with open(os.path.join(folder, "gen%05d.cla" % n), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
