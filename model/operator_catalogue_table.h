#pragma once
// The source table of the program's operator catalogue and the generator that
// writes ":/operators/PPOperators.xml" from it (resources/operators/).
//
// Table: one line per element, '#' starts a comment line.
//   group <Name>                      a comment line before the next entries
//   operator kernel="..." name="..." type="..." [version, visible, pano,
//            precalcSmooth, readBWpoint, calcBW, calcGradation]
//   <kind> attr="value" ...           a parameter element of the last operator
//                                     (slider, position, line, spline, color,
//                                     combo, geometry)
// The generator writes the operator attributes (defaults: visible "1",
// version "0", pano "0", flags "0", precalcSmooth "0"), gives every parameter element
// visible (default "1") and version "0", and checks the entry's shape.

#include <QByteArray>
#include <QString>

// Writes the catalogue document (UTF-8, internal DTD) for table into xml;
// false with a message naming the table line when the table is malformed.
bool MakeOperatorCatalogueXml(const QString& table, QByteArray* xml, QString* error);
