#!/usr/bin/env python3
"""Judges an exported network database against the database file it came from.

    judge_exchange.py geojson DATABASE FILE.geojson
    judge_exchange.py graphml DATABASE FILE.graphml

Reads the database file with a reader of its own (numbers separated by blanks and
line ends: the node count, number/latitude/longitude/marker per node, the line
count, per line the row count, the start, the end and the display flag, then the
rows of kind/count pairs), turns each <deg>.<min><sec> coordinate into exact
decimal degrees, and checks the export with Python's own json or xml.etree: the
numbers of nodes and lines, every value, the order of the file, and for GeoJSON
that each LineString's ends are the Points of its end nodes. Prints what is wrong
and exits 1, or exits 0.
"""

import json
import sys
import xml.etree.ElementTree as ET
from fractions import Fraction

# Finer than the thousandth of a second the export keeps, far coarser than a second.
TOLERANCE = 1e-8


def degrees(text):
    """The file's <deg>.<min><sec> text as exact decimal degrees."""
    negative = text.startswith("-")
    whole, _, frac = text.lstrip("+-").partition(".")
    frac = (frac + "0000")[:4]
    value = Fraction(int(whole) * 3600 + int(frac[:2]) * 60 + int(frac[2:]), 3600)
    return -value if negative else value


def read_database(path):
    with open(path, encoding="ascii") as f:
        tokens = f.read().split()
    at = 0

    def take():
        nonlocal at
        at += 1
        return tokens[at - 1]

    nodes, lines = [], []
    for _ in range(int(take())):
        nodes.append({"number": int(take()), "lat": degrees(take()), "lon": degrees(take()), "marker": int(take())})
    for _ in range(int(take())):
        rows, start, end, display = (int(take()) for _ in range(4))
        groups = []
        for _ in range(rows):
            for _ in range(int(take())):
                groups.append((int(take()), int(take())))
        lines.append({"start": start, "end": end, "display": display, "groups": groups})
    if at != len(tokens):
        raise ValueError(f"{path}: {len(tokens) - at} numbers after the last line")
    return nodes, lines


class Judge:
    def __init__(self):
        self.faults = []

    def expect(self, ok, what):
        if not ok:
            self.faults.append(what)

    def near(self, got, exact, what):
        self.expect(isinstance(got, (int, float)) and abs(Fraction(got) - exact) < TOLERANCE,
                    f"{what}: {got!r}, not {float(exact)!r}")


def judge_geojson(nodes, lines, path, j):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    j.expect(doc.get("type") == "FeatureCollection", "not a FeatureCollection")
    features = doc.get("features", [])
    points = [f for f in features if f["geometry"]["type"] == "Point"]
    strings = [f for f in features if f["geometry"]["type"] == "LineString"]
    j.expect(len(points) == len(nodes), f"{len(points)} Points for {len(nodes)} nodes")
    j.expect(len(strings) == len(lines), f"{len(strings)} LineStrings for {len(lines)} lines")
    j.expect(len(features) == len(points) + len(strings), "features other than Points and LineStrings")
    where = {}
    for node, point in zip(nodes, points):
        lon, lat = point["geometry"]["coordinates"]
        name = f"node {node['number']}"
        j.expect(point["properties"] == {"number": node["number"], "marker": node["marker"]},
                 f"{name}: properties {point['properties']}")
        j.near(lat, node["lat"], f"{name}: latitude")
        j.near(lon, node["lon"], f"{name}: longitude")
        where.setdefault(node["number"], point["geometry"]["coordinates"])
    for line, string in zip(lines, strings):
        name = f"line {line['start']}-{line['end']}"
        props = string["properties"]
        j.expect(props == {"start": line["start"], "end": line["end"], "display": line["display"],
                           "channels": [{"kind": k, "count": c} for k, c in line["groups"]]},
                 f"{name}: properties {props}")
        ends = string["geometry"]["coordinates"]
        j.expect(ends == [where.get(line["start"]), where.get(line["end"])],
                 f"{name}: ends {ends}, not the Points of its nodes")


def judge_graphml(nodes, lines, path, j):
    ns = {"g": "http://graphml.graphdrawing.org/xmlns"}
    root = ET.parse(path).getroot()
    j.expect(root.tag == "{%s}graphml" % ns["g"], f"root element {root.tag}")
    keys = {k.get("attr.name"): (k.get("id"), k.get("for"), k.get("attr.type")) for k in root.findall("g:key", ns)}
    for name, kind, typ in [("number", "node", "int"), ("marker", "node", "int"), ("latitude", "node", "double"),
                            ("longitude", "node", "double"), ("channels", "edge", "string"),
                            ("display", "edge", "int")]:
        j.expect(name in keys and keys[name][1:] == (kind, typ), f"key {name}: {keys.get(name)}")
    graphs = root.findall("g:graph", ns)
    j.expect(len(graphs) == 1, f"{len(graphs)} graphs")
    graph = graphs[0]
    j.expect(graph.get("edgedefault") == "undirected", f"edgedefault {graph.get('edgedefault')}")

    def data(element):
        by_id = {d.get("key"): d.text or "" for d in element.findall("g:data", ns)}
        return {name: by_id.get(k[0]) for name, k in keys.items()}

    xml_nodes = graph.findall("g:node", ns)
    xml_edges = graph.findall("g:edge", ns)
    j.expect(len(xml_nodes) == len(nodes), f"{len(xml_nodes)} nodes for {len(nodes)}")
    j.expect(len(xml_edges) == len(lines), f"{len(xml_edges)} edges for {len(lines)} lines")
    number_of = {}
    for node, element in zip(nodes, xml_nodes):
        d = data(element)
        name = f"node {node['number']}"
        number_of.setdefault(element.get("id"), int(d["number"]))
        j.expect(int(d["number"]) == node["number"] and int(d["marker"]) == node["marker"], f"{name}: {d}")
        j.near(float(d["latitude"]), node["lat"], f"{name}: latitude")
        j.near(float(d["longitude"]), node["lon"], f"{name}: longitude")
    j.expect(len(number_of) == len(xml_nodes), "node ids repeated")
    for line, element in zip(lines, xml_edges):
        d = data(element)
        name = f"line {line['start']}-{line['end']}"
        j.expect((number_of.get(element.get("source")), number_of.get(element.get("target"))) ==
                 (line["start"], line["end"]), f"{name}: edge {element.get('source')} - {element.get('target')}")
        j.expect(d["channels"] == ";".join(f"{k}:{c}" for k, c in line["groups"]), f"{name}: channels {d['channels']!r}")
        j.expect(int(d["display"]) == line["display"], f"{name}: display {d['display']}")


def main():
    kind, database, export = sys.argv[1:4]
    nodes, lines = read_database(database)
    j = Judge()
    (judge_geojson if kind == "geojson" else judge_graphml)(nodes, lines, export, j)
    for fault in j.faults:
        print(fault)
    return 1 if j.faults else 0


if __name__ == "__main__":
    sys.exit(main())
