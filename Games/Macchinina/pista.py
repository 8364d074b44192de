#!/usr/bin/env python3
# Writes the race track of the car race from one centre line, so that the picture and the rules
# agree: Resources/Macchinina/Pista.svg (the lawn, the kerbed asphalt loop, the start line, the
# infield) and Resources/Macchinina/Pista.json (the track's trigger tagged "Porta", the infield
# wall, the numbered checkpoints across the road and the numbered waypoints along its middle).
# The centre line is a closed Catmull-Rom curve through the control points C, driven clockwise
# from the start line on the left straight. Usage: pista.py (from anywhere).
import math, json, os
QUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Resources", "Macchinina")
# centre line control points, clockwise, starting on the left straight going up
C = [(-3.6,-4.2),(-2.55,-1.6),(-2.3,0.0),(-2.55,1.6),(-3.6,4.2),(-3.25,6.4),(-1.4,7.5),(1.4,7.5),(3.25,6.4),
     (3.6,4.2),(2.55,1.6),(2.3,0.0),(2.55,-1.6),(3.6,-4.2),(3.25,-6.4),(1.4,-7.5),(-1.4,-7.5),(-3.25,-6.4)]
def cr(p0,p1,p2,p3,t):
    t2,t3=t*t,t*t*t
    return tuple(0.5*((2*p1[i])+(-p0[i]+p2[i])*t+(2*p0[i]-5*p1[i]+4*p2[i]-p3[i])*t2+(-p0[i]+3*p1[i]-3*p2[i]+p3[i])*t3) for i in range(2))
N=len(C); pts=[]
for i in range(N):
    for k in range(12):
        pts.append(cr(C[(i-1)%N],C[i],C[(i+1)%N],C[(i+2)%N],k/12))
# resample by arc length
L=[0]
for i in range(1,len(pts)+1):
    a,b=pts[i-1],pts[i%len(pts)]; L.append(L[-1]+math.dist(a,b))
tot=L[-1]; M=240; res=[]
j=0
for s in [tot*k/M for k in range(M)]:
    while L[j+1]<s: j+=1
    a,b=pts[j],pts[(j+1)%len(pts)]; f=(s-L[j])/(L[j+1]-L[j])
    res.append((a[0]+(b[0]-a[0])*f,a[1]+(b[1]-a[1])*f))
def tang(i):
    a,b=res[(i-1)%M],res[(i+1)%M]; d=(b[0]-a[0],b[1]-a[1]); n=math.hypot(*d); return (d[0]/n,d[1]/n)
def nrm(i):  # right-hand normal (outside for clockwise loop)
    t=tang(i); return (-t[1],t[0])
W=1.3
out=[(res[i][0]+nrm(i)[0]*W,res[i][1]+nrm(i)[1]*W) for i in range(M)]
inn=[(res[i][0]-nrm(i)[0]*W,res[i][1]-nrm(i)[1]*W) for i in range(M)]
print("length",tot, "xmax", max(p[0] for p in out), "ymax", max(p[1] for p in out), "ymin", min(p[1] for p in out), "xmin", min(p[0] for p in out))
r=lambda v: round(v,3)
# track trigger: quads of 6 samples each
paths=[]
step=6
for i in range(0,M,step):
    k=(i+step)%M
    paths.append([[r(inn[i][0]),r(inn[i][1])],[r(out[i][0]),r(out[i][1])],[r(out[k][0]),r(out[k][1])],[r(inn[k][0]),r(inn[k][1])]])
# infield wall: polygon inside inner edge by 0.15
IW=W+0.15
infield=[[r(res[i][0]-nrm(i)[0]*IW),r(res[i][1]-nrm(i)[1]*IW)] for i in range(0,M,3)]
# checkpoints at fractions, waypoints
def angle(i):
    t=tang(i); return math.degrees(math.atan2(-t[0],t[1]))
start = min(range(M), key=lambda i: math.dist(res[i],(-2.3,0.0)))
cps=[]
for c,f in enumerate([0,0.25,0.5,0.75]):
    i=(start+int(f*M))%M
    cps.append({"i":i,"pos":[r(res[i][0]),r(res[i][1])],"rot":r(angle(i))})
wps=[]
NW=16
for w in range(NW):
    i=(start+int(w*M/NW))%M
    wps.append({"pos":[r(res[i][0]),r(res[i][1])]})
# SVG
S=100; Wd=11.25; Ht=20
def P(p): return f"{(p[0]+Wd/2)*S:.1f},{(Ht/2-p[1])*S:.1f}"
centre=" ".join(P(p) for p in res)
outs=" ".join(P(p) for p in out); inns=" ".join(P(p) for p in inn)
infs=" ".join(P((res[i][0]-nrm(i)[0]*IW,res[i][1]-nrm(i)[1]*IW)) for i in range(M))
svg=[]
svg.append(f'<svg xmlns="http://www.w3.org/2000/svg" width="{Wd*S:.0f}" height="{Ht*S:.0f}" viewBox="0 0 {Wd*S:.0f} {Ht*S:.0f}">')
svg.append('  <!-- The race track seen from above, 11.25 x 20 units (the whole 9:16 view of a size-10 camera):\n       the lawn with mown stripes, the kerbed asphalt loop and its dashed middle line, the\n       chequered start line on the left straight and the infield flower beds. Written by\n       Games/Macchinina/pista.py with the track\'s triggers, so picture and rules agree. -->')
svg.append(f'  <rect width="{Wd*S:.0f}" height="{Ht*S:.0f}" fill="#7CB342"/>')
for k in range(0,20,2):
    svg.append(f'  <rect y="{k*S}" width="{Wd*S:.0f}" height="{S}" fill="#8BC34A"/>')
svg.append(f'  <polygon points="{outs}" fill="#5E6B73" stroke="#3E474D" stroke-width="10" stroke-linejoin="round"/>')
svg.append(f'  <polygon points="{inns}" fill="#7CB342" stroke="#3E474D" stroke-width="10" stroke-linejoin="round"/>')
# kerbs: dashed red/white along both edges
for edge in (outs,inns):
    svg.append(f'  <polygon points="{edge}" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linejoin="round"/>')
    svg.append(f'  <polygon points="{edge}" fill="none" stroke="#E53935" stroke-width="16" stroke-dasharray="30 30" stroke-linejoin="round"/>')
svg.append(f'  <polygon points="{centre}" fill="none" stroke="#FFFFFF" stroke-opacity="0.85" stroke-width="7" stroke-dasharray="40 40"/>')
svg.append(f'  <polygon points="{infs}" fill="#689F38" stroke="#33691E" stroke-width="8" stroke-linejoin="round"/>')
# bushes down the infield's waist, tyre stacks in the lawn's four corners
for bx, by, br in [(0, 0, 0.42), (-0.15, 1.6, 0.32), (0.15, -1.6, 0.32), (0.2, 0.85, 0.22), (-0.2, -0.85, 0.22)]:
    cx, cy = (bx + Wd / 2) * S, (Ht / 2 - by) * S
    svg.append(f'  <circle cx="{cx:.1f}" cy="{cy + 6:.1f}" r="{br * S:.1f}" fill="#000000" fill-opacity="0.15"/>')
    svg.append(f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{br * S:.1f}" fill="#558B2F" stroke="#33691E" stroke-width="6"/>')
    svg.append(f'  <circle cx="{cx - br * 30:.1f}" cy="{cy - br * 30:.1f}" r="{br * 35:.1f}" fill="#9CCC65"/>')
for tx, ty in [(-4.9, 8.9), (4.9, 8.9), (-4.9, -8.9), (4.9, -8.9)]:
    for k, (ox, oy) in enumerate([(0, 0), (0.5, 0), (0.25, 0.42)]):
        sx = -1 if tx > 0 else 1
        sy = -1 if ty > 0 else 1
        cx, cy = (tx + sx * ox + Wd / 2) * S, (Ht / 2 - (ty + sy * oy)) * S
        svg.append(f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="24" fill="#263238" stroke="#101518" stroke-width="4"/>')
        svg.append(f'  <circle cx="{cx:.1f}" cy="{cy:.1f}" r="11" fill="#7CB342" stroke="#455A64" stroke-width="5"/>')
# start line chequer across the road at start
i=start; t=tang(i); n=nrm(i)
cells=8; cw=2*W/cells
for row in range(2):
    for c in range(cells):
        col="#FFFFFF" if (c+row)%2==0 else "#212121"
        a=-W+c*cw
        base=(res[i][0]+n[0]*a+t[0]*(row-1)*cw, res[i][1]+n[1]*a+t[1]*(row-1)*cw)
        q=[base,(base[0]+n[0]*cw,base[1]+n[1]*cw),(base[0]+n[0]*cw+t[0]*cw,base[1]+n[1]*cw+t[1]*cw),(base[0]+t[0]*cw,base[1]+t[1]*cw)]
        svg.append(f'  <polygon points="{" ".join(P(p) for p in q)}" fill="{col}"/>')
svg.append('</svg>')
open(os.path.join(QUI,"Pista.svg"),"w").write("\n".join(svg)+"\n")

# ---- the track's sub-template ----
LAYER_PISTA = 10
def oggetto(nome, pos, rot, componenti, **extra):
    o = {"name": nome, "layer": LAYER_PISTA, "position": [pos[0], pos[1], 0]}
    if rot: o["rotation"] = [0, 0, rot]
    o.update(extra)
    o["components"] = componenti
    return o
figli = [
    {"name": "Disegno", "position": [0, 0, 1],
     "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Macchinina/Pista"}, "sortingOrder": 0}]},
    oggetto("Asfalto", (0, 0), 0, [{"type": "PolygonCollider2D", "isTrigger": True, "paths": paths}], tag="Porta"),
    oggetto("Aiuola", (0, 0), 0, [{"type": "PolygonCollider2D", "paths": [infield]}]),
]
for c, cp in enumerate(cps):
    figli.append(oggetto("Checkpoint%d" % c, cp["pos"], cp["rot"], [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [2 * W + 0.4, 0.3]},
        {"type": "CheckpointMacchinina", "numeroCheckPoint": c}]))
for w, wp in enumerate(wps):
    figli.append(oggetto("Waypoint%d" % w, wp["pos"], 0, [
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.5},
        {"type": "WaypointMacchinina", "numeroWaypoint": w}]))
testa = ("// The race track, written by Games/Macchinina/pista.py: its picture, the asphalt's trigger\n"
         "// (tagged \"Porta\", several pieces of one collider), the infield's wall, %d checkpoints across\n"
         "// the road (0 on the start line) and %d waypoints along its middle, numbered in driving order\n"
         "// (clockwise), all on layer %d.\n" % (len(cps), len(wps), LAYER_PISTA))
doc = {"name": "Pista", "components": [{"type": "PistaMacchinine", "riduzioneVelocitaSuSterrato": 0.5}], "children": figli}
def compatto(v, rientro=""):
    if isinstance(v, dict) and any(isinstance(x, (dict, list)) and len(json.dumps(x)) > 90 for x in v.values()):
        dentro = rientro + "  "
        return "{\n" + ",\n".join(dentro + json.dumps(k) + ": " + compatto(x, dentro) for k, x in v.items()) + "\n" + rientro + "}"
    if isinstance(v, list) and v and isinstance(v[0], dict):
        dentro = rientro + "  "
        return "[\n" + ",\n".join(dentro + compatto(x, dentro) for x in v) + "\n" + rientro + "]"
    return json.dumps(v)
open(os.path.join(QUI, "Pista.json"), "w").write(testa + compatto(doc) + "\n")
