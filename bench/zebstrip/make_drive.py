#!/usr/bin/env python3
"""Builds a drive for the zebstrip benchmark.

The drive holds \\zeb\\mail\\mail0 .. mail9 with one message file per message
(2 to 8 KB, a first line, 3 to 12 routing lines, a body; CR LF line ends) and
a list file at the drive root naming every message with one routing line that
carries the BBS callsign. A few list lines do not select a message: plain text
and routing lines of other stations. The same seed gives the same drive.

    make_drive.py DIR [--count N] [--seed S] [--call N0CALL] [--lower]

--lower spells every name of the tree in lower case
(zeb/mail/mail5/m_012345.mes, list.txt), as a tree copied from a case-blind
file system often is. The message numbers go to standard output, one a line,
in list order, so scripts can pick a share of them.
"""

import argparse
import os
import random
import sys

CITIES = ["Oakland", "San Jose", "Denver", "Boise", "Tulsa", "Reno", "Fresno",
          "Dayton", "Tucson", "Omaha", "Austin", "Salem", "Macon", "Butte"]
REGIONS = [("#NOCAL.CA", 94), ("#SOCAL.CA", 92), ("#NCO.CO", 80), ("#SWID.ID", 83),
           ("#EOK.OK", 74), ("#NNV.NV", 89), ("#SWOH.OH", 45), ("#SEAZ.AZ", 85),
           ("#ENE.NE", 68), ("#CTX.TX", 78), ("#WOR.OR", 97), ("#MGA.GA", 31)]
WORDS = ("the net will meet on two meter repeater tonight at local time all "
         "stations welcome check in with call sign and name traffic handling "
         "practice follows antenna party saturday bring coax connectors tools "
         "packet node forwarding schedule changed please update your routes "
         "hamfest swap meet tailgate license exam session volunteer examiners "
         "emergency drill simplex frequency backup power battery generator "
         "propagation band conditions sunspot contest weekend logs due").split()
TOPICS = ["NET SCHEDULE", "SWAPFEST", "VE SESSION", "ARES DRILL", "NODE UPDATE",
          "FOR SALE", "WANTED", "DX NEWS", "PROPAGATION", "CLUB MEETING"]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def callsign(rng):
    prefix = rng.choice(["K", "W", "N", "KA", "KB", "KC", "WA", "WB", "AA", "KD"])
    return "%s%d%s" % (prefix, rng.randrange(10),
                       "".join(rng.choice(LETTERS) for _ in range(rng.randint(2, 3))))


def routing_line(rng, station, number, stamp):
    region, zip2 = rng.choice(REGIONS)
    return "R:%s @:%s.%s.USA.NOAM #:%d [%s] Z:%02d%03d" % (
        stamp, station, region, number, rng.choice(CITIES), zip2, rng.randrange(1000))


def stamp(rng, day, minute):
    return "92%02d%02d/%02d%02dZ" % (10 + day // 28, 1 + day % 28, minute // 60, minute % 60)


def body_line(rng):
    words = []
    length = 0
    limit = rng.randint(30, 78)
    while True:
        w = rng.choice(WORDS)
        if length + len(w) + 1 > limit:
            break
        words.append(w)
        length += len(w) + 1
    text = " ".join(words)
    return text[:1].upper() + text[1:]


def message(rng, number, bbs):
    """Returns the lines of one message and the routing line this BBS wrote."""
    sender = callsign(rng)
    to = rng.choice(["ALL", "SWAP", "ARES", "NETS", "DX", "QST"])
    lines = ["SB %s @ USA < %s $%d_%s" % (to, sender, rng.randrange(1, 99999), sender)]
    hops = rng.randint(3, 12)
    day = rng.randrange(56)
    minute = rng.randrange(1200)
    # The newest routing line comes first; this BBS added the last one.
    ours = routing_line(rng, bbs, number, stamp(rng, day, minute + hops * 11))
    lines.append(ours)
    for hop in range(hops - 1, 0, -1):
        lines.append(routing_line(rng, callsign(rng), rng.randrange(1, 99999),
                                  stamp(rng, day, minute + hop * 11)))
    lines.append("")
    lines.append("Subject: %s" % rng.choice(TOPICS))
    lines.append("")
    size = rng.randint(2100, 8100)
    used = sum(len(x) + 2 for x in lines)
    quoted = rng.random() < 0.05
    while used < size - 20:
        if quoted and used > size // 2:
            # A forwarded message quoted in the body, with its own routing lines.
            lines.append(routing_line(rng, callsign(rng), rng.randrange(1, 99999),
                                      stamp(rng, day, minute)))
            quoted = False
        else:
            lines.append(body_line(rng))
        used += len(lines[-1]) + 2
    lines.append("73 de %s" % sender)
    return lines, ours


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--count", type=int, default=10000)
    ap.add_argument("--seed", type=int, default=51792)
    ap.add_argument("--call", default="N0CALL")
    ap.add_argument("--lower", action="store_true")
    args = ap.parse_args()

    def spell(name):
        return name.lower() if args.lower else name

    rng = random.Random(args.seed)
    # Mostly five- and six-digit numbers, some shorter ones for the zero padding.
    numbers = rng.sample(range(1, 1000), args.count // 50)
    numbers += rng.sample(range(1000, 400000), args.count - len(numbers))
    rng.shuffle(numbers)

    mail = os.path.join(args.dir, spell("zeb"), spell("mail"))
    for d in range(10):
        os.makedirs(os.path.join(mail, spell("mail%d" % d)), exist_ok=True)

    list_lines = []
    for i, n in enumerate(numbers):
        lines, ours = message(rng, n, args.call)
        name = spell("M_%06d.MES" % n)
        path = os.path.join(mail, spell("mail%d" % (n % 10)), name)
        with open(path, "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
        list_lines.append(ours)
        if i % 97 == 0:
            list_lines.append("R:921201/0000Z @:%s.#NOCAL.CA.USA.NOAM #:%d" %
                              (callsign(rng), rng.randrange(1, 99999)))
        if i % 211 == 0:
            list_lines.append("-- forwarded batch %d --" % (i // 211))

    with open(os.path.join(args.dir, spell("LIST.TXT")), "wb") as f:
        f.write(("\r\n".join(list_lines) + "\r\n").encode("ascii"))
    sys.stdout.write("".join("%d\n" % n for n in numbers))


if __name__ == "__main__":
    main()
