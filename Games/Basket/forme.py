#!/usr/bin/env python3
# Writes the basketball court's meshes into Resources/Basket/ (run again after a change):
#   Palla.mesh      the ball, diameter 1, orange with dark seams (a colour per triangle)
#   Anello.mesh     a hoop's ring, 1.8 from its centre to the tube's centre, lying flat
#   Rete.mesh       the net hanging under the ring, its inside facing up
#   Corona.mesh     a flat ring of radii 0.4 and 0.5 facing up (the possession aura)
#   Disco.mesh      a flat disc of diameter 1 facing up (shadows)
#   Cerchio.mesh    a court line's full circle, radius 1, 0.08 wide (scaled in the template)
#   Arco.mesh       the three-point arc: half a circle of radius 6.2, 0.12 wide
# Vertices are in object units; triangles wind clockwise seen from the side that shows.
import json
import math
import os

QUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Resources", "Basket")


def colore(esadecimale):
    e = esadecimale.lstrip("#")
    return [round(int(e[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [1.0]


def scrivi(nome, triangoli):
    """triangoli: a list of (p0, p1, p2, colour); every triangle gets its own vertices."""
    vertici, indici, colori = [], [], []
    for p0, p1, p2, c in triangoli:
        for p in (p0, p1, p2):
            indici.append(len(vertici))
            vertici.append([round(v, 4) for v in p])
            colori.append(c)
    with open(os.path.join(QUI, nome), "w") as f:
        json.dump({"vertices": vertici, "triangles": indici, "colors": colori}, f, separators=(",", ":"))
        f.write("\n")


def quad(t, a, b, c, d, col):
    t.append((a, b, c, col))
    t.append((a, c, d, col))


def palla():
    arancio, cucitura = colore("#F57C00"), colore("#3E2A1A")
    anelli, spicchi = 12, 20
    t = []

    def punto(i, j):
        th = math.pi * i / anelli
        ph = 2 * math.pi * j / spicchi
        return (0.5 * math.sin(th) * math.cos(ph), 0.5 * math.cos(th), 0.5 * math.sin(th) * math.sin(ph))

    for i in range(anelli):
        for j in range(spicchi):
            a, b = punto(i, j), punto(i, j + 1)
            c, d = punto(i + 1, j), punto(i + 1, j + 1)
            if i == 0:
                t.append((a, d, c, arancio))
            elif i == anelli - 1:
                t.append((a, b, c, arancio))
            else:
                t.append((a, b, c, arancio))
                t.append((c, b, d, arancio))

    # The seams: thin bands just above the surface along two great circles and two curves round
    # the ends of the x axis.
    def normalizza(v):
        n = math.sqrt(sum(x * x for x in v))
        return tuple(x / n for x in v)

    def croce(a, b):
        return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])

    def banda(curva, n=36, meta=0.018, r=0.508):
        for i in range(n):
            s0, s1 = i / n, (i + 1) / n
            p0, p1 = normalizza(curva(s0)), normalizza(curva(s1))
            tang = normalizza(tuple(p1[k] - p0[k] for k in range(3)))
            lato0 = normalizza(croce(tang, p0))
            lato1 = normalizza(croce(tang, p1))
            a = tuple(r * p0[k] + meta * lato0[k] for k in range(3))
            b = tuple(r * p0[k] - meta * lato0[k] for k in range(3))
            c = tuple(r * p1[k] - meta * lato1[k] for k in range(3))
            d = tuple(r * p1[k] + meta * lato1[k] for k in range(3))
            # Seen from outside the band must wind clockwise: check against the outward normal.
            n_ = croce(tuple(b[k] - a[k] for k in range(3)), tuple(c[k] - a[k] for k in range(3)))
            if sum(n_[k] * p0[k] for k in range(3)) > 0:
                quad(t, a, b, c, d, cucitura)
            else:
                quad(t, a, d, c, b, cucitura)

    giro = 2 * math.pi
    banda(lambda s: (0, math.cos(giro * s), math.sin(giro * s)))
    banda(lambda s: (math.cos(giro * s), 0, math.sin(giro * s)))
    for lato in (1, -1):
        banda(lambda s, lato=lato: (lato * 0.7, 0.714 * math.cos(giro * s), 0.714 * math.sin(giro * s)), 28)
    scrivi("Palla.mesh", t)


def anello():
    arancio = colore("#F4511E")
    R, r, n, m = 1.8, 0.13, 28, 6
    t = []

    def punto(i, j):
        u = 2 * math.pi * i / n
        v = 2 * math.pi * j / m
        return ((R + r * math.cos(v)) * math.cos(u), r * math.sin(v), (R + r * math.cos(v)) * math.sin(u))

    for i in range(n):
        for j in range(m):
            a, b = punto(i, j), punto(i + 1, j)
            c, d = punto(i + 1, j + 1), punto(i, j + 1)
            quad(t, a, d, c, b, arancio)
    scrivi("Anello.mesh", t)


def rete():
    bianco, ombra = colore("#FFFFFF"), colore("#DADADA")
    n, alto, basso, profondo = 16, 1.75, 1.05, 1.6
    t = []
    for i in range(n):
        u0, u1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        a = (alto * math.cos(u0), 0, alto * math.sin(u0))
        b = (alto * math.cos(u1), 0, alto * math.sin(u1))
        c = (basso * math.cos(u1), -profondo, basso * math.sin(u1))
        d = (basso * math.cos(u0), -profondo, basso * math.sin(u0))
        quad(t, a, d, c, b, bianco if i % 2 == 0 else ombra)  # the inside faces up and in
    scrivi("Rete.mesh", t)


def corona(nome, interno, esterno, n, col, da=0.0, a=2 * math.pi):
    t = []
    for i in range(n):
        u0 = da + (a - da) * i / n
        u1 = da + (a - da) * (i + 1) / n
        p = [(r * math.cos(u), 0, r * math.sin(u)) for r, u in ((interno, u0), (esterno, u0), (esterno, u1), (interno, u1))]
        quad(t, p[0], p[3], p[2], p[1], col)
    scrivi(nome, t)


def disco():
    nero = [0, 0, 0, 1.0]
    n, t = 24, []
    for i in range(n):
        u0, u1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        t.append(((0, 0, 0), (0.5 * math.cos(u1), 0, 0.5 * math.sin(u1)), (0.5 * math.cos(u0), 0, 0.5 * math.sin(u0)), nero))
    scrivi("Disco.mesh", t)


if __name__ == "__main__":
    palla()
    anello()
    rete()
    corona("Corona.mesh", 0.4, 0.5, 32, [1.0, 1.0, 1.0, 1.0])
    disco()
    corona("Cerchio.mesh", 0.96, 1.04, 48, [1.0, 1.0, 1.0, 1.0])
    corona("Arco.mesh", 6.14, 6.26, 40, [1.0, 1.0, 1.0, 1.0], 0, math.pi)
