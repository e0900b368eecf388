<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>Benchmark</name>
    <message>
        <source>Zeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometrie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details extrahieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht-Tuner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht gemessen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ihr Ergebnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BufferFiles</name>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 fehlt oder kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Pufferdatei oder beschädigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist in einer unbekannten Kodierung (%2) gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 gehört nicht zu diesem Bild oder Puffer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist unvollständig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist beschädigt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Speicher für die Datei %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CColorModule</name>
    <message>
        <source>Color Adjust Window</source>
        <translation>Farbmodul</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 Werte waren ungültig und wurden ersetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: kein Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: konnte nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Bild mit senkrechter Linie teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Bild mit waagerechter Linie teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Bild entlang der steigenden Diagonale teilen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Bild entlang der fallenden Diagonale teilen</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Die beiden Seiten tauschen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Pixel nach ihrer Helligkeit markieren</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Nahe den Schwellen, zwischen oder außerhalb markieren</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Untere und obere Helligkeitsschwelle ziehen; Doppelklick setzt zurück</translation>
    </message>
</context>
<context>
    <name>CCropBottomControls</name>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Alle Zuschnitteinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Skalieren und Speichern</source>
        <translation>Ausgabegröße wählen, dann speichern</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Ergebnis mit diesem Ausschnitt speichern</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Alle Bilder der Reihe beschneiden</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Schließen ohne zu speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Schließen ohne zu beschneiden</translation>
    </message>
</context>
<context>
    <name>CCropSubtitleControls</name>
    <message>
        <source>Texteingabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Untertitel, der in das gespeicherte Bild geschrieben wird</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Hintergrund hinter dem Untertitel abdunkeln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Kleiner Untertitel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Mittlerer Untertitel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Großer Untertitel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Untertitel am unteren Rand</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Untertitel am oberen Rand</translation>
    </message>
</context>
<context>
    <name>CCropTopControls</name>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Ausschnitt zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Seitenverhältnis des Ausschnitts wählen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Erster Wert des Seitenverhältnisses (Breite)</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Zweiter Wert des Seitenverhältnisses (Höhe)</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Crop</source>
        <translation>Symmetrisch um die Mitte beschneiden</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Keine Hilfslinien</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Linien des Goldenen Schnitts</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Drittelregel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Goldene Spirale</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Marking</source>
        <translation>Mitte markieren</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Goldene Spirale horizontal spiegeln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Goldene Spirale vertikal spiegeln</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB_Fixed</source>
        <translation>Bildproportionen</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Eigenes Seitenverhältnis</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Foto</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Mittelformat 6 x 4,5</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Mittelformat 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Mittelformat 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Mittelformat 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Pocketfilm (110)</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Instamatic-Film (126)</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Kleinbild-Halbformat</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Minox-Film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_A4</source>
        <translation>DIN A4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_B4</source>
        <translation>DIN B4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_C4</source>
        <translation>DIN C4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_D4</source>
        <translation>DIN D4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Goldener Schnitt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Postkarte</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Postkarte, groß</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>US-Postkarte</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>US-Postkarte, groß</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>(hoch)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>tooltip Crop Window Image Crop Size</source>
        <translation>Pixelgröße des Ausschnitts</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Zuschneiden und speichern</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Belichtungsreihe zuschneiden</translation>
    </message>
    <message>
        <source>%1 x %2  Pixel  (%3 Megapixel)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Tiefenkarte aus Focus-Fusion kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Tiefenkarte aus der Focus-Fusion kopiert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Akzeptieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Composingbild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Composingbild speichern Warnung</source>
        <translation>Speichern des Composingbildes ersetzt das aktuelle Bild dieser Ebene. Fortfahren?</translation>
    </message>
    <message>
        <source>Aktuelles Bild ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuelles Bild ersetzen Warnungen</source>
        <translation>Das aktuelle Bild wird durch das neue ersetzt. Fortfahren?</translation>
    </message>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren</source>
        <translation>Unscharfe Bilder deaktivieren</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren</source>
        <translation>Falsch belichtete Bilder deaktivieren</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Alle entfernen</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Methode auswählen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Methode wollen Sie für die Signifikanzprüfung anwenden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewichtsbasiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inhaltsbasiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungenutztes Bild entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungenutzte Bilder entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduzierte Bildasequenz laden?</source>
        <translation>Reduzierte Bildsequenz laden?</translation>
    </message>
    <message>
        <source>Wollen Sie die reduzierte Bildsequenz erneut einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neu Laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht neu laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biasframes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzte Einstellungen verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letzte Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfe-Prüfung berechnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie eine Schärfeprüfung berechnen lassen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfe prüfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Prüfung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Schärfegrenze möchten Sie festlegen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfegrenze festlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sigma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90%</source>
        <translation type="unfinished">3D {90%?}</translation>
    </message>
    <message>
        <source>50%</source>
        <translation type="unfinished">3D {50%?}</translation>
    </message>
    <message>
        <source>10%</source>
        <translation type="unfinished">3D {10%?}</translation>
    </message>
    <message>
        <source>nicht entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatischer Kantenangleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welches Verfahren zum automatischen Kantenangleich soll angewandt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenngleich StencilCopy</source>
        <translation>&lt;p&gt;&lt;b&gt;StencilCopy:&lt;/b&gt; kopiert passende Bildstücke über die Nahtstellen. Am besten für unregelmäßige Strukturen wie Stein, Rinde oder Laub.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Kantenngleich Radial</source>
        <translation>&lt;p&gt;&lt;b&gt;Radial:&lt;/b&gt; behält die Bildmitte und blendet zu den Rändern in eine verschobene, nahtlos kachelnde Kopie über.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Kantenngleich Symmetrie</source>
        <translation>&lt;p&gt;&lt;b&gt;Symmetrie:&lt;/b&gt; mischt jeden Rand mit seinem Spiegelbild, so dass gegenüberliegende Ränder zusammenpassen. Für weiche, gleichmäßige Strukturen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Kantenngleich Kein</source>
        <translation>&lt;p&gt;&lt;b&gt;Kein Kantenangleich:&lt;/b&gt; das Foto wird nur skaliert; beim Wiederholen können Kanten sichtbar sein.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>StencilCopy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Symmetrie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Kantenangleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strukturgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Art von Strukturen wollen Sie angleichen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infotext sehr feine Strukturen</source>
        <translation>&lt;p&gt;&lt;b&gt;Sehr feine Strukturen:&lt;/b&gt; kleine Bildstücke, für Sand, Stoff oder feine Körnung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Infotext feine Strukturen</source>
        <translation>&lt;p&gt;&lt;b&gt;Feine Strukturen:&lt;/b&gt; mittlere Bildstücke, für die meisten Oberflächen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Infotext grobe Strukturen</source>
        <translation>&lt;p&gt;&lt;b&gt;Grobe Strukturen:&lt;/b&gt; große Bildstücke, für Steine, Fliesen oder große Muster.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>sehr feine Strukturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>feine Strukturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grobe Strukturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeitsangleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll ein automatischer Helligkeitsangleich durchgeführt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infotext automatischer Helligkeitsangleich</source>
        <translation>&lt;p&gt;Gleicht großflächige Helligkeitsunterschiede im Foto aus, etwa Vignettierung oder einen Lichtverlauf, damit die wiederholte Textur kein Muster aus hellen und dunklen Flächen zeigt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Helligkeit angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht angleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KI Himmel Konturenschärfe Auswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Konturenschärfe soll bei der KI Himmelsmaskierung verwendet werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgewogen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KI Depthmap Weichheit Auswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welche Stärke der Weichzeichnung soll für die KI Tiefenkarte verwendet werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konturiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sehr weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Databank Ordner festlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie den LUT Datenbank Ordner neu festlegen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standardordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner festlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Databank Ordner festlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie den NN Datenbank Ordner neu festlegen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bildgröße der Belichtungsreihe ist ungültig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine aktive Belichtung: das Ergebnis bleibt unverändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalisiere Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätte Gewichtungsmaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrausche HDR-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatischer Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstelle Tiefenkarte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstelle Richtungsvektoren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: ungültiger Wert für %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: %2 fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: %2 ist 0, die Datei nennt aber Belichtungen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: %2 ist %3, die Datei enthält aber %4 Belichtungen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: %2 ist synthetisch, die Datei nennt aber keinen Master.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug physikalischer Speicher vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder verkleinern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduzieren (empfohlen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trotzdem laden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welches Verfahren soll verwendet werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video als Sequenz einladen Warnungen</source>
        <translation>Das Video wird mit ffmpeg in Einzelbilder zerlegt. Ein langes Video kann viel Zeit und Speicherplatz brauchen.</translation>
    </message>
    <message>
        <source>Bildvorbereitung anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie die Bildvorbeitung öffnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ohne Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mit Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildformat wählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In welchem Bildformat möchten Sie die Bildsequenz erzeugen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz aus Video direkt einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes 2-te Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes 5-te Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes 10-te Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes 30-te Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jedes 50-te Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fünf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elf</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGePaBottomControls</name>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Löscht alle Formen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Fügt eine Form hinzu, in der der Effekt wirkt</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Fügt eine Form hinzu, die den Effekt zurücknimmt</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Kehrt die Wirkung der gewählten Form um</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Kopiert die gewählte Form in die Bildmitte</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Löscht die gewählte Form</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Kehrt die Wirkung aller Formen um</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Zeigt das Bild ohne Wirkbereich</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Zeigt den Wirkbereich der gewählten oder berührten Form</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Zeigt den Wirkbereich aller Formen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Wählt die nächste Form</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Wählt die vorige Form</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Schließt den Geometrie-Editor</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGePaTopControls</name>
    <message>
        <source>Rundung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Umriss der Form: Raute, Ellipse oder Rechteck</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Weichheit des Formrands</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Stärke des Effekts in der Form</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometrie-Editor</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CGradientDialog</name>
    <message>
        <source>Selective Painter Gradient Window</source>
        <translation>Verläufe</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selective Painter Gradient Window Close</source>
        <translation>Schließt das Fenster, ohne einen Verlauf hinzuzufügen.</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CMeasureModule</name>
    <message>
        <source>Messmodul</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CPostProcessing</name>
    <message>
        <source>Die Datei %1 ist keine lesbare Voreinstellung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist beschädigt: mehr als %2 Operatoren.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModule</name>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleCheckBoxDescContainer</name>
    <message>
        <source>Automatisch einpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window DistortionAutofit</source>
        <translation>Skaliert das korrigierte Bild so, dass keine leeren Ränder bleiben.</translation>
    </message>
    <message>
        <source>360-Grad Panorama-Modus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window PanoramaMode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama: linker und rechter Rand schließen aneinander an.</translation>
    </message>
</context>
<context>
    <name>CRawModuleColorPicker</name>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Pipette</source>
        <translation>Wählen Sie ein neutrales Grau im Bild, um den Weißabgleich zu setzen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen</source>
        <translation>Setzt die Weißabgleich-Farbe zurück.</translation>
    </message>
</context>
<context>
    <name>CRawModuleControls</name>
    <message>
        <source>tooltip Raw Adjust Window Group Defaults</source>
        <translation>Setzt diesen Bereich auf Standardwerte zurück.</translation>
    </message>
    <message>
        <source>Bereich zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window No Presets Available</source>
        <translation>Für diesen Bereich sind keine Voreinstellungen vorhanden.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Section Presets</source>
        <translation>Voreinstellungen dieses Bereichs: zum Anwenden anklicken.</translation>
    </message>
    <message>
        <source>Bereich Eigene Einstellungen überschreiben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die eigenen Einstellungen von diesem Bereich wirklich überschrieben werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleExposure</name>
    <message>
        <source>Masterbild</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleGridControl</name>
    <message>
        <source>tooltip Raw Adjust Window Grid</source>
        <translation>Zeigt ein Gitter über dem Bild.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Grid Size</source>
        <translation>Abstand der Gitterlinien.</translation>
    </message>
    <message>
        <source>Sichtbarkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Grid Visibility</source>
        <translation>Deckkraft der Gitterlinien.</translation>
    </message>
</context>
<context>
    <name>CRawModuleGroupData</name>
    <message>
        <source>Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen / Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chromatische Adaption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EV-Wert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit &amp; Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten &amp; Licht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarz- &amp; Weisspunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfehlerkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farb FX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanäle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objektiv-Verzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont &amp; Perspektive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez-Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspekt-Ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildrettung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spezial-Effekte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildverbesserung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildreparatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildveraenderung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE sehr warm</source>
        <translation>sehr warm</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE kühl</source>
        <translation>kühl</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE sehr kühl</source>
        <translation>sehr kühl</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE Rotstich korrigieren</source>
        <translation>Rotstich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE Orangestich korrigieren</source>
        <translation>Orangestich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE gelbstich korrigieren</source>
        <translation>Gelbstich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE Grünstich korrigieren</source>
        <translation>Grünstich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE Türkisstich korrigieren</source>
        <translation>Türkisstich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_WHITEBALANCE Blaustich korrigieren</source>
        <translation>Blaustich korrigieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE sehr leicht entrauschen</source>
        <translation>sehr leicht entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE leicht entrauschen</source>
        <translation>leicht entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE stark entrauschen</source>
        <translation>stark entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE stärker entrauschen</source>
        <translation>stärker entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE sehr stark entrauschen</source>
        <translation>sehr stark entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE nur Farbe entrauschen</source>
        <translation>nur Farbe entrauschen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE Hotpixel reduzieren</source>
        <translation>Hotpixel reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE leicht schärfen</source>
        <translation>leicht schärfen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE stark schärfen</source>
        <translation>stark schärfen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE intensiv schärfen</source>
        <translation>intensiv schärfen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE leicht glätten</source>
        <translation>leicht glätten</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE stark glätten</source>
        <translation>stark glätten</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DENOISE intensiv glätten</source>
        <translation>intensiv glätten</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE roter Farbton</source>
        <translation>roter Farbton</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE grüner Farbton</source>
        <translation>grüner Farbton</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE blauer Farbton</source>
        <translation>blauer Farbton</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE cross color 1</source>
        <translation>Cross Color 1</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE cross color 2</source>
        <translation>Cross Color 2</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE cross color 3</source>
        <translation>Cross Color 3</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE komprimiert</source>
        <translation>komprimiert</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE stark komprimiert</source>
        <translation>stark komprimiert</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORBALANCE hoher kontrast</source>
        <translation>hoher Kontrast</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE brillant</source>
        <translation>brillant</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE dramatisch</source>
        <translation>dramatisch</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE sehr hell</source>
        <translation>sehr hell</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE sehr dunkel</source>
        <translation>sehr dunkel</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE Spitzlichter reduzieren</source>
        <translation>Spitzlichter reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE Spitzlichter stark reduzieren</source>
        <translation>Spitzlichter stark reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE Schatten aufhellen</source>
        <translation>Schatten aufhellen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE Schatten stark aufhellen</source>
        <translation>Schatten stark aufhellen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE bleichen</source>
        <translation>bleichen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE normalisieren</source>
        <translation>normalisieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_EXPOSE stark normalisieren</source>
        <translation>stark normalisieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Details erhöhen</source>
        <translation>Details erhöhen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Details stark erhöhen</source>
        <translation>Details stark erhöhen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Details reduzieren</source>
        <translation>Details reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Details stark reduzieren</source>
        <translation>Details stark reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Mikrodetails verstärken</source>
        <translation>Mikrodetails verstärken</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL intensive Mikrodetails</source>
        <translation>intensive Mikrodetails</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Mikrodetails reduzieren</source>
        <translation>Mikrodetails reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL Mikrodetails stark reduzieren</source>
        <translation>Mikrodetails stark reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DETAIL weiche Details</source>
        <translation>weiche Details</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Rotfilter (gering)</source>
        <translation>Rotfilter (gering)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Rotfilter (stark)</source>
        <translation>Rotfilter (stark)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Orangefilter</source>
        <translation>Orangefilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Orange-Gelbfilter</source>
        <translation>Orange-Gelbfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Gelbfilter</source>
        <translation>Gelbfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (leicht)</source>
        <translation>Gelb-Grünfilter (leicht)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Gelb-Grünfilter (stark)</source>
        <translation>Gelb-Grünfilter (stark)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Grünfilter</source>
        <translation>Grünfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Türkisfilter</source>
        <translation>Türkisfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Blaufilter (leicht)</source>
        <translation>Blaufilter (leicht)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Blaufilter (stark)</source>
        <translation>Blaufilter (stark)</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLORFILTER Violettfilter</source>
        <translation>Violettfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Farbe etwas verstärken</source>
        <translation>Farbe etwas verstärken</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Farbe deutlich verstärken</source>
        <translation>Farbe deutlich verstärken</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Farbe etwas reduzieren</source>
        <translation>Farbe etwas reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Farbe deutlich reduzieren</source>
        <translation>Farbe deutlich reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Sommerlich</source>
        <translation>Sommerlich</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Winterlich</source>
        <translation>Winterlich</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Pastell</source>
        <translation>Pastell</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR CA leicht reduzieren</source>
        <translation>CA leicht reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR CA stark reduzieren</source>
        <translation>CA stark reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Beugung Magenta-Grün</source>
        <translation>Beugung Magenta-Grün</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Beugung Gelb-Blau</source>
        <translation>Beugung Gelb-Blau</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_COLOR Beugung Cyan-Red</source>
        <translation>Beugung Cyan-Rot</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE Organisch</source>
        <translation>Organisch</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE intensives Grün</source>
        <translation>intensives Grün</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE intensives Himmelblau</source>
        <translation>intensives Himmelblau</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE tiefes Rot</source>
        <translation>tiefes Rot</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE warme Farbtöne</source>
        <translation>warme Farbtöne</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_PALETTE frische Farbtöne</source>
        <translation>frische Farbtöne</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Randlicht aufhellen</source>
        <translation>Randlicht aufhellen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Randlicht stark aufhellen</source>
        <translation>Randlicht stark aufhellen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Randlicht abdunkeln</source>
        <translation>Randlicht abdunkeln</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Randlicht stark abdunkeln</source>
        <translation>Randlicht stark abdunkeln</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION leichte Tonnenverzeichnung ausgleichen</source>
        <translation>leichte Tonnenverzeichnung ausgleichen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION starke Tonnenverzeichnung ausgleichen</source>
        <translation>starke Tonnenverzeichnung ausgleichen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION leichte Kissenverzeichnung ausgleichen</source>
        <translation>leichte Kissenverzeichnung ausgleichen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION starke Kissenverzeichnung ausgleichen</source>
        <translation>starke Kissenverzeichnung ausgleichen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Bildbereich um 10% verkleinern</source>
        <translation>Bildbereich um 10% verkleinern</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION Bildbereich um 20% verkleinern</source>
        <translation>Bildbereich um 20% verkleinern</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION 10% breiter</source>
        <translation>10% breiter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION 10% schmaler</source>
        <translation>10% schmaler</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION nach hinten kippen</source>
        <translation>nach hinten kippen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION nach vorne kippen</source>
        <translation>nach vorne kippen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION nach links kippen</source>
        <translation>nach links kippen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_DISTORTION nach rechts kippen</source>
        <translation>nach rechts kippen</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX Dunst leicht reduzieren</source>
        <translation>Dunst leicht reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX Dunst stark reduzieren</source>
        <translation>Dunst stark reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX Dunst intensiv reduzieren</source>
        <translation>Dunst intensiv reduzieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX schwacher Polfilter</source>
        <translation>schwacher Polfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX starker Polfilter</source>
        <translation>starker Polfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX Altes Foto</source>
        <translation>Altes Foto</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX sehr altes Foto</source>
        <translation>sehr altes Foto</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX leuchtend</source>
        <translation>leuchtend</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX intensiv leuchtend</source>
        <translation>intensiv leuchtend</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX sehr weich</source>
        <translation>sehr weich</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX schwacher ND Verlaufsfilter</source>
        <translation>schwacher ND-Verlaufsfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_FX starker ND Verlaufsfilter</source>
        <translation>starker ND-Verlaufsfilter</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Jpg Reparieren</source>
        <translation>JPEG reparieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Jpg intensiv Reparieren</source>
        <translation>JPEG intensiv reparieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Intensive Details</source>
        <translation>Intensive Details</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Optimieren</source>
        <translation>Optimieren</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Ausgeblichene Farben</source>
        <translation>Ausgeblichene Farben</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Glamour Look</source>
        <translation>Glamour-Look</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Mondnacht</source>
        <translation>Mondnacht</translation>
    </message>
    <message>
        <source>RAWPreset eGRP_AI Sonnenlicht</source>
        <translation>Sonnenlicht</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleHistogrammAera</name>
    <message>
        <source>Histogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Mouse Pos Color RGB</source>
        <translation>RGB-Werte des Pixels unter dem Mauszeiger.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Mouse Pos Color HSL</source>
        <translation>Farbton, Sättigung und Helligkeit des Pixels unter dem Mauszeiger.</translation>
    </message>
    <message>
        <source>RGB:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HSL:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleInformationAera</name>
    <message>
        <source>Aufnahmedaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip CRawModuleInformationAera Exif FNumber</source>
        <translation>Blende der Aufnahme.</translation>
    </message>
    <message>
        <source>tooltip CRawModuleInformationAera Exif ExposureTime</source>
        <translation>Belichtungszeit der Aufnahme.</translation>
    </message>
    <message>
        <source>tooltip CRawModuleInformationAera Exif FocalLength</source>
        <translation>Brennweite der Aufnahme.</translation>
    </message>
    <message>
        <source>tooltip CRawModuleInformationAera Exif ISOSpeedRatings</source>
        <translation>ISO-Empfindlichkeit der Aufnahme.</translation>
    </message>
    <message>
        <source>Resolution: %1x%2 Pixel (%3 MP)</source>
        <translation>Auflösung: %1x%2 Pixel (%3 MP)</translation>
    </message>
</context>
<context>
    <name>CRawModuleLowerControls</name>
    <message>
        <source>Anwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Anwenden</source>
        <translation>Wendet die Einstellungen auf das Bild an und schließt das Fenster.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Schließen</source>
        <translation>Schließt das Fenster, ohne die Einstellungen anzuwenden.</translation>
    </message>
</context>
<context>
    <name>CRawModuleOptionsAera</name>
    <message>
        <source>Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Preview Mode</source>
        <translation>Vorschaumodus: zeigt statt des Bildes in voller Größe eine kleinere, schneller berechnete Vorschau.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Zoom</source>
        <translation>Vergrößerung der Bildansicht.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Brightness</source>
        <translation>Helligkeit nur der Anzeige; das Ergebnis bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>CRawModuleProfileControls</name>
    <message>
        <source>tooltip Raw Adjust Window Add User Profile</source>
        <translation>Legt ein Benutzerprofil mit den Standardeinstellungen an.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Add User Profile Extended</source>
        <translation>Legt ein Benutzerprofil mit den aktuellen Einstellungen an.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Defaults</source>
        <translation>Setzt alle Einstellungen auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Reset To Profile</source>
        <translation>Setzt die Einstellungen auf die im Profil gespeicherten Werte zurück.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window List Of Profiles</source>
        <translation>Kamera- und Benutzerprofile: zum Anwenden eines auswählen. Rechtsklick auf ein Profil für weitere Befehle.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Save Profile</source>
        <translation>Speichert die aktuellen Einstellungen in diesem Profil.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Set Auto Profile</source>
        <translation>Wählt das Profil der Kamera, mit der das Bild aufgenommen wurde.</translation>
    </message>
    <message>
        <source>Profile (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen auf die gespeicherten Werte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das Profil gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Profil &quot;%1&quot; konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil umbennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das Profil wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Profil &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es können keine weiteren User Profile hinzugefügt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profil hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mein Profil</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleProtectAera</name>
    <message>
        <source>Bildbereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Protect Effect Reset Settings</source>
        <translation>Setzt den Bereichsschutz zurück.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Protect Effect</source>
        <translation>Schützt Bereiche des Bildes vor den Anpassungen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Protect Effect Show</source>
        <translation>Zeigt die geschützten Bereiche.</translation>
    </message>
    <message>
        <source>Soften</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Protect Effect Soften</source>
        <translation>Macht den Rand der geschützten Bereiche weicher.</translation>
    </message>
    <message>
        <source>Bereichsschutz: Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereichsschutz: Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRawModuleRotatePicker</name>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung Picker</source>
        <translation>Wählen Sie zwei Punkte auf dem Horizont, um das Bild auszurichten.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung Picker Rotate-Circle</source>
        <translation>Drehen Sie das Bild durch Ziehen am Kreis.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSelector</name>
    <message>
        <source>tooltip Raw Adjust Window Category Selector All</source>
        <translation>Zeigt alle Bereiche.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Category Selector %1</source>
        <translation>Zeigt den Bereich %1.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSliderDescContainer</name>
    <message>
        <source>kalt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Temperatur</source>
        <translation>Farbtemperatur des Lichts.</translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Qualität</source>
        <translation>Qualität der Rauschminderung.</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen</source>
        <translation>Stärke der Rauschminderung.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbe</source>
        <translation>Mindert farbiges Rauschen.</translation>
    </message>
    <message>
        <source>Farbwolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken</source>
        <translation>Mindert große Farbwolken.</translation>
    </message>
    <message>
        <source>Banding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Banding</source>
        <translation>Mindert Streifen (Banding) im Rauschen.</translation>
    </message>
    <message>
        <source>rau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>glatt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Glätten</source>
        <translation>Glättet feine Strukturen.</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotpixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel</source>
        <translation>Entfernt einzelne helle Sensorpixel.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window EntrauschenSchärfen Schärfen</source>
        <translation>Schärft das Bild.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance CyanRot</source>
        <translation>Verschiebt die Farben zwischen Cyan und Rot.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta/Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance MagentaGrün</source>
        <translation>Verschiebt die Farben zwischen Magenta und Grün.</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance GelbBlau</source>
        <translation>Verschiebt die Farben zwischen Gelb und Blau.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß</source>
        <translation>Helligkeit der Weißkorrektur.</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß CyanRot</source>
        <translation>Cyan/Rot der hellen Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün</source>
        <translation>Magenta/Grün der hellen Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Weiß GelbBlau</source>
        <translation>Gelb/Blau der hellen Töne.</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz</source>
        <translation>Helligkeit der Schwarzkorrektur.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz CyanRot</source>
        <translation>Cyan/Rot der dunklen Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün</source>
        <translation>Magenta/Grün der dunklen Töne.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau</source>
        <translation>Gelb/Blau der dunklen Töne.</translation>
    </message>
    <message>
        <source>-10 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung EV</source>
        <translation>Belichtung in EV-Schritten.</translation>
    </message>
    <message>
        <source>-1 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EV Feinheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung EV Feinheit</source>
        <translation>Feineinstellung der Belichtung.</translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brilliant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brillianz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Brillianz</source>
        <translation>Brillanz der Mitteltöne.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Helligkeit</source>
        <translation>Helligkeit des Bildes.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Dynamische Helligkeit</source>
        <translation>Hellt dunkle Bereiche stärker auf als helle.</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Kontrast</source>
        <translation>Kontrast des Bildes.</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>heller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefe Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Tiefe Schatten</source>
        <translation>Helligkeit der tiefsten Schatten.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten</source>
        <translation>Helligkeit der Schatten.</translation>
    </message>
    <message>
        <source>aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten normalisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schatten Normalisieren</source>
        <translation>Spreizt die Tonwerte der Schatten.</translation>
    </message>
    <message>
        <source>Lichter normalisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter Normalisieren</source>
        <translation>Spreizt die Tonwerte der Lichter.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Lichter</source>
        <translation>Helligkeit der Lichter.</translation>
    </message>
    <message>
        <source>Spitzlichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Spitzlichter</source>
        <translation>Helligkeit der Spitzlichter.</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weicher Kontrast</source>
        <translation>Sanfter Kontrast, der Schatten und Spitzlichter erhält.</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Schwarzpunkt</source>
        <translation>Tonwert, der zu reinem Schwarz wird.</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Belichtung Weißpunkt</source>
        <translation>Tonwert, der zu reinem Weiß wird.</translation>
    </message>
    <message>
        <source>klar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit</source>
        <translation>Lokaler Kontrast mittlerer Strukturen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Schatten</source>
        <translation>Klarheit in den Schatten.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Mitteltöne</source>
        <translation>Klarheit in den Mitteltönen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Klarheit Lichter</source>
        <translation>Klarheit in den Lichtern.</translation>
    </message>
    <message>
        <source>Mikrodetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails</source>
        <translation>Kontrast der feinsten Strukturen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Schatten</source>
        <translation>Mikrodetails in den Schatten.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne</source>
        <translation>Mikrodetails in den Mitteltönen.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Mikrodetails Lichter</source>
        <translation>Mikrodetails in den Lichtern.</translation>
    </message>
    <message>
        <source>details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Detail Weiche Details</source>
        <translation>Macht Details weicher, ohne Kanten zu verwischen.</translation>
    </message>
    <message>
        <source>Beugung Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Beugung Grün</source>
        <translation>Entfernt grüne Säume an Kanten.</translation>
    </message>
    <message>
        <source>Beugung Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Beugung Blau</source>
        <translation>Entfernt blaue Säume an Kanten.</translation>
    </message>
    <message>
        <source>Beugung Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Beugung Rot</source>
        <translation>Entfernt rote Säume an Kanten.</translation>
    </message>
    <message>
        <source>Aberrationsk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Aberrationskorrektur</source>
        <translation>Korrigiert die chromatische Aberration.</translation>
    </message>
    <message>
        <source>Farbdynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Farbdynamik</source>
        <translation>Stärke der Farben.</translation>
    </message>
    <message>
        <source>Farbdynamik adaptiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Farbdynamik adaptiv</source>
        <translation>Verstärkt blasse Farben mehr als kräftige.</translation>
    </message>
    <message>
        <source>Leuchtkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Leuchtkraft</source>
        <translation>Leuchtkraft der Farben.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Schatten</source>
        <translation>Farbstärke in den Schatten.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Lichter</source>
        <translation>Farbstärke in den Lichtern.</translation>
    </message>
    <message>
        <source>Pastell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Pastell</source>
        <translation>Macht die Farben zu Pastelltönen.</translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Bleichen</source>
        <translation>Bleicht die Farben.</translation>
    </message>
    <message>
        <source>Gamma Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Gamma Rot</source>
        <translation>Gamma des Rotkanals.</translation>
    </message>
    <message>
        <source>Gamma Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Gamma Grün</source>
        <translation>Gamma des Grünkanals.</translation>
    </message>
    <message>
        <source>Gamma Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Gamma Blau</source>
        <translation>Gamma des Blaukanals.</translation>
    </message>
    <message>
        <source>-180</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180</source>
        <translation type="unfinished">3D {180?}</translation>
    </message>
    <message>
        <source>Farbwinkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Farbwinkel</source>
        <translation>Dreht alle Farbtöne.</translation>
    </message>
    <message>
        <source>Farbwinkel (RYB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbe Farbwinkel RYB</source>
        <translation>Dreht alle Farbtöne im Rot-Gelb-Blau-Farbkreis.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Rot</source>
        <translation>Passt die Rottöne an.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Orange</source>
        <translation>Passt die Orangetöne an.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Gelb</source>
        <translation>Passt die Gelbtöne an.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Grün</source>
        <translation>Passt die Grüntöne an.</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Himmelblau</source>
        <translation>Passt die himmelblauen Töne an.</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Königsblau</source>
        <translation>Passt die königsblauen Töne an.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Violett</source>
        <translation>Passt die Violetttöne an.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Palette Magenta</source>
        <translation>Passt die Magentatöne an.</translation>
    </message>
    <message>
        <source>Randlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Randlicht</source>
        <translation>Hellt die Bildränder auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Linsenkorrektur</source>
        <translation>Korrigiert Tonnen- oder Kissenverzeichnung.</translation>
    </message>
    <message>
        <source>links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Drehung</source>
        <translation>Dreht das Bild.</translation>
    </message>
    <message>
        <source>vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hinten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Vertikal</source>
        <translation>Korrigiert die senkrechte Perspektive.</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Horizontal</source>
        <translation>Korrigiert die waagerechte Perspektive.</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>größer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Zoom</source>
        <translation>Vergrößert oder verkleinert das Bild.</translation>
    </message>
    <message>
        <source>Trapez L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Vertikal</source>
        <translation>Korrigiert stürzende senkrechte Linien.</translation>
    </message>
    <message>
        <source>oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Trapez Horizontal</source>
        <translation>Korrigiert stürzende waagerechte Linien.</translation>
    </message>
    <message>
        <source>Strecken L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Horizontal</source>
        <translation>Streckt das Bild waagerecht.</translation>
    </message>
    <message>
        <source>Strecken O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Strecken Vertikal</source>
        <translation>Streckt das Bild senkrecht.</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>breit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Aspekt</source>
        <translation>Ändert das Seitenverhältnis.</translation>
    </message>
    <message>
        <source>rechts </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebung L-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung L-R</source>
        <translation>Verschiebt das Bild nach links oder rechts.</translation>
    </message>
    <message>
        <source>Verschiebung O-U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Verzeichnung Verschiebung O-U</source>
        <translation>Verschiebt das Bild nach oben oder unten.</translation>
    </message>
    <message>
        <source>Dunst &amp; Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX DunstNebel</source>
        <translation>Entfernt oder erzeugt Dunst und Nebel.</translation>
    </message>
    <message>
        <source>Spitzlichter retten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Spitzlichter Retten</source>
        <translation>Holt Details aus überstrahlten Spitzlichtern zurück.</translation>
    </message>
    <message>
        <source>Streulicht reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Streulicht reduzieren</source>
        <translation>Mindert Streulicht und Überstrahlung.</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Polfilter</source>
        <translation>Dunkelt den Himmel ab wie ein Polfilter.</translation>
    </message>
    <message>
        <source>Gauss-Blur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Gauss-Blur</source>
        <translation>Zeichnet das Bild weich.</translation>
    </message>
    <message>
        <source>keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Aura</source>
        <translation>Fügt ein weiches Leuchten um helle Bereiche hinzu.</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Sepia</source>
        <translation>Gibt dem Bild einen Sepiaton.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Filmkorn</source>
        <translation>Fügt Filmkorn hinzu.</translation>
    </message>
    <message>
        <source>alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Alterung</source>
        <translation>Lässt das Bild alt aussehen.</translation>
    </message>
    <message>
        <source>Verlauf oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Oben</source>
        <translation>Dunkelt das Bild vom oberen Rand her ab.</translation>
    </message>
    <message>
        <source>Verlauf unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Unten</source>
        <translation>Dunkelt das Bild vom unteren Rand her ab.</translation>
    </message>
    <message>
        <source>Verlauf links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Links</source>
        <translation>Dunkelt das Bild vom linken Rand her ab.</translation>
    </message>
    <message>
        <source>Verlauf rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window FX Verlauf Rechts</source>
        <translation>Dunkelt das Bild vom rechten Rand her ab.</translation>
    </message>
    <message>
        <source>Farbfilter Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Rot</source>
        <translation>Hellt Rottöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Orange</source>
        <translation>Hellt Orangetöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Gelb</source>
        <translation>Hellt Gelbtöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Gelb-Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Gelb-Grün</source>
        <translation>Hellt Gelbgrüntöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Grün</source>
        <translation>Hellt Grüntöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Cyan</source>
        <translation>Hellt Cyantöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Blau</source>
        <translation>Hellt Blautöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>Farbfilter Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window Farbfilter Violett</source>
        <translation>Hellt Violetttöne in Schwarzweiß auf.</translation>
    </message>
    <message>
        <source>mehr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weniger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG Artefakte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI JpgArtifacts</source>
        <translation>Entfernt JPEG-Kompressionsartefakte mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>Optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Optimize</source>
        <translation>Optimiert das Bild mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>Komprimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Compress</source>
        <translation>Komprimiert den Tonwertumfang mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Mikrodetails</source>
        <translation>Verstärkt Mikrodetails mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>Sonnenlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Sunlight</source>
        <translation>Fügt mit dem neuronalen Netz warmes Sonnenlicht hinzu.</translation>
    </message>
    <message>
        <source>Mondlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI DayToNight</source>
        <translation>Macht mit dem neuronalen Netz aus Tag Nacht.</translation>
    </message>
    <message>
        <source>Schaerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Sharpen</source>
        <translation>Schärft mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Denoise</source>
        <translation>Entrauscht mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>Glamour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Glamour</source>
        <translation>Gibt mit dem neuronalen Netz einen weichen Glamour-Look.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI Details</source>
        <translation>Verstärkt Details mit dem neuronalen Netz.</translation>
    </message>
    <message>
        <source>ColorBalance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI ColorBalance</source>
        <translation>Gleicht die Farben mit dem neuronalen Netz aus.</translation>
    </message>
    <message>
        <source>Farbe altern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Raw Adjust Window AI ColorAge</source>
        <translation>Lässt die Farben mit dem neuronalen Netz gealtert aussehen.</translation>
    </message>
</context>
<context>
    <name>CRawModuleSpinBoxDescContainer</name>
    <message>
        <source>tooltip Raw Adjust Window Weißabgleich Farbe</source>
        <translation>Farbe des Weißabgleichs.</translation>
    </message>
</context>
<context>
    <name>CSRCompareWindow</name>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode1</source>
        <translation>Geteilte Ansicht: Original links, bearbeitetes Bild rechts.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode0</source>
        <translation>Geteilte Ansicht: bearbeitetes Bild links, Original rechts.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode3</source>
        <translation>Nebeneinander: Original links, bearbeitetes Bild rechts.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode2</source>
        <translation>Nebeneinander: bearbeitetes Bild links, Original rechts.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Radar</source>
        <translation>Zeigt die Übersicht des ganzen Bildes; Klicken oder Ziehen darin verschiebt die Ansicht.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom</source>
        <translation>Schaltet die Lupe ein oder aus, die der Maus folgt.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Strength</source>
        <translation>Vergrößerung der Lupe.</translation>
    </message>
    <message>
        <source>Zoom Strength 0</source>
        <translation>2x</translation>
    </message>
    <message>
        <source>Zoom Strength 1</source>
        <translation>3x</translation>
    </message>
    <message>
        <source>Zoom Strength 2</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>Zoom Strength 3</source>
        <translation>5x</translation>
    </message>
    <message>
        <source>Zoom Strength 4</source>
        <translation>6x</translation>
    </message>
    <message>
        <source>Zoom Strength 5</source>
        <translation>7x</translation>
    </message>
    <message>
        <source>Zoom Strength 6</source>
        <translation>8x</translation>
    </message>
    <message>
        <source>Zoom Strength 7</source>
        <translation>9x</translation>
    </message>
    <message>
        <source>Zoom Strength 8</source>
        <translation>10x</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode0</source>
        <translation>Lupe mittig unter der Maus.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode1</source>
        <translation>Lupe neben der Maus.</translation>
    </message>
    <message>
        <source>Compare Window Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Discard</source>
        <translation>Schließt das Fenster und verwirft das Ergebnis.</translation>
    </message>
    <message>
        <source>Compare Window Accept</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Accept</source>
        <translation>Schließt das Vergleichsfenster.</translation>
    </message>
    <message>
        <source>Compare Window Original Image FAMILY_TARVO</source>
        <translation>Originalbild</translation>
    </message>
    <message>
        <source>Compare Window Processed Image FAMILY_TARVO</source>
        <translation>Bearbeitetes Bild</translation>
    </message>
</context>
<context>
    <name>CScaleAndSaveWindow</name>
    <message>
        <source>ScalePresetNone</source>
        <translation>Keine Skalierung</translation>
    </message>
    <message>
        <source>ScalePresetUser</source>
        <translation>Eigene Größe</translation>
    </message>
    <message>
        <source>ScalePreset_Area_2</source>
        <translation>Halbe Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_4</source>
        <translation>Ein Viertel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_9</source>
        <translation>Ein Neuntel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_16</source>
        <translation>Ein Sechzehntel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_25</source>
        <translation>Ein Fünfundzwanzigstel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_100</source>
        <translation>Ein Hundertstel der Fläche</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Facebook_1200</source>
        <translation>Facebook, 1200 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Facebook_820</source>
        <translation>Facebook-Titelbild, 820 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_2048</source>
        <translation>Flickr, 2048 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_1600</source>
        <translation>Flickr, 1600 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Instagram_1080</source>
        <translation>Instagram, 1080 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Instagram_600</source>
        <translation>Instagram, 600 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn1_1536</source>
        <translation>LinkedIn-Banner, 1536 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_974</source>
        <translation>LinkedIn, 974 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_646</source>
        <translation>LinkedIn, 646 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_LinkedIn_550</source>
        <translation>LinkedIn, 550 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_1000</source>
        <translation>Pinterest, 1000 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_600</source>
        <translation>Pinterest, 600 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_600</source>
        <translation>Twitter-Titelbild, 1500 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Twitter_1024</source>
        <translation>Twitter, 1024 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_400</source>
        <translation>Twitter-Profilbild, 400 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_1280</source>
        <translation>Xing, 1280 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_984</source>
        <translation>Xing, 984 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Youtube_2560</source>
        <translation>YouTube, 2560 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Youtube_800</source>
        <translation>YouTube, 800 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_3840</source>
        <translation>Bildschirm, 3840 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_2560</source>
        <translation>Bildschirm, 2560 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_1920</source>
        <translation>Bildschirm, 1920 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1600</source>
        <translation>Bildschirm, 1600 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1280</source>
        <translation>Bildschirm, 1280 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1024</source>
        <translation>Bildschirm, 1024 px breit</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_800</source>
        <translation>Bildschirm, 800 px breit</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_640</source>
        <translation>Bildschirm, 640 px breit</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_2160</source>
        <translation>Bildschirm, 2160 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1440</source>
        <translation>Bildschirm, 1440 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1200</source>
        <translation>Bildschirm, 1200 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1080</source>
        <translation>Bildschirm, 1080 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1024</source>
        <translation>Bildschirm, 1024 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_768</source>
        <translation>Bildschirm, 768 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_600</source>
        <translation>Bildschirm, 600 px hoch</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_480</source>
        <translation>Bildschirm, 480 px hoch</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_50</source>
        <translation>50 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_20</source>
        <translation>20 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_10</source>
        <translation>10 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_5</source>
        <translation>5 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_2</source>
        <translation>2 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_1</source>
        <translation>1 Megapixel</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crop Window Scale Parameter Headline</source>
        <translation>Vorgaben für die Ausgabegröße</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Presets</source>
        <translation>Ausgabegröße wählen</translation>
    </message>
    <message>
        <source>Crop Window Scale User Parameter Headline</source>
        <translation>Eigene Ausgabegröße</translation>
    </message>
    <message>
        <source>Skalierung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Percent Value</source>
        <translation>Ausgabegröße in Prozent des Ausschnitts</translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Width Value</source>
        <translation>Ausgabebreite in Pixeln</translation>
    </message>
    <message>
        <source>x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Height Value</source>
        <translation>Ausgabehöhe in Pixeln</translation>
    </message>
</context>
<context>
    <name>CSePa_ColorWheel</name>
    <message>
        <source>tooltip Selective Painter Window Color Wheel Grating</source>
        <translation>Zeigt ein Raster über dem Farbrad.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Close Color Wheel</source>
        <translation>Schließt das Farbrad.</translation>
    </message>
</context>
<context>
    <name>CSePa_MainControls</name>
    <message>
        <source>Selective Painter Window Radar Collapsible Title</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Radar Collapsible</source>
        <translation>Übersicht über das ganze Bild mit dem sichtbaren Ausschnitt.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 1-Zu-1 Zoom</source>
        <translation>Zeigt das Bild in Originalgröße (ein Bildpixel je Bildschirmpixel).</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Zoom</source>
        <translation>Vergrößert oder verkleinert das Bild.</translation>
    </message>
</context>
<context>
    <name>CSePa_MaskControls</name>
    <message>
        <source>mask_standard_originalblend</source>
        <translation>Original zurückholen</translation>
    </message>
    <message>
        <source>mask_standard_expose_pos</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>mask_standard_expose_neg</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>mask_standard_colorize_pos</source>
        <translation>Mehr Farbe</translation>
    </message>
    <message>
        <source>mask_standard_colorize_neg</source>
        <translation>Weniger Farbe</translation>
    </message>
    <message>
        <source>mask_standard_hueshift</source>
        <translation>Farbton verschieben</translation>
    </message>
    <message>
        <source>mask_standard_sharpen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>mask_standard_blur</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>mask_standard_details_pos</source>
        <translation>Mehr Details</translation>
    </message>
    <message>
        <source>mask_standard_details_neg</source>
        <translation>Weniger Details</translation>
    </message>
    <message>
        <source>mask_standard_contrast_pos</source>
        <translation>Mehr Kontrast</translation>
    </message>
    <message>
        <source>mask_standard_contrast_neg</source>
        <translation>Weniger Kontrast</translation>
    </message>
    <message>
        <source>mask_standard_redeyes</source>
        <translation>Rote Augen</translation>
    </message>
    <message>
        <source>mask_standard_beauty</source>
        <translation>Beauty</translation>
    </message>
    <message>
        <source>mask_standard_effectblend</source>
        <translation>Effekte überblenden</translation>
    </message>
    <message>
        <source>mask_colorfilter_red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>mask_colorfilter_orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>mask_colorfilter_yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>mask_colorfilter_yellow_green</source>
        <translation>Gelbgrün</translation>
    </message>
    <message>
        <source>mask_colorfilter_green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>mask_colorfilter_cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>mask_colorfilter_skyblue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>mask_colorfilter_blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>mask_colorfilter_purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>mask_colorfilter_magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>mask_composite_%1</source>
        <translation>Bildmontage %1</translation>
    </message>
    <message>
        <source>mask_texture_%1</source>
        <translation>Textur %1</translation>
    </message>
    <message>
        <source>mask_colorize_%1</source>
        <translation>Einfärben %1</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Standard</source>
        <translation>Masken für Ton- und Farbeffekte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Colorfilter</source>
        <translation>Farbfilter-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Colorize</source>
        <translation>Einfärbe-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Composite</source>
        <translation>Bildmontage-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Texture</source>
        <translation>Textur-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type 3D</source>
        <translation>3D-Masken: Licht aus einer Tiefenkarte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Section</source>
        <translation>Licht-Einstellungen der 3D-Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Focal Section</source>
        <translation>Schärfe-Einstellungen der 3D-Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Anaglyph Section</source>
        <translation>Anaglyphen-Einstellungen der 3D-Maske.</translation>
    </message>
    <message>
        <source>mask_3d_depth_map</source>
        <translation>Tiefenkarte</translation>
    </message>
    <message>
        <source>Mask control</source>
        <translation>Maskensteuerung</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Subtype Selector</source>
        <translation>Wählt die Maske, die bearbeitet wird.</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Intensity</source>
        <translation>Stärke des Effekts der Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Layer FX Selector</source>
        <translation>Wie der Effekt der Maske mit dem Bild überblendet wird.</translation>
    </message>
    <message>
        <source>SP Get Depthmap</source>
        <translation>Tiefenkarte erstellen</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window GetDepthmap</source>
        <translation>Erstellt eine Tiefenkarte in der Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Erode Mask Light</source>
        <translation>Verkleinert die Maske etwas.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Erode Mask Strong</source>
        <translation>Verkleinert die Maske stark.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Dilate Mask Light</source>
        <translation>Erweitert die Maske etwas.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Dilate Mask Strong</source>
        <translation>Erweitert die Maske stark.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Decrease</source>
        <translation>Schwächt die Maske ab.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Increase</source>
        <translation>Verstärkt die Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask</source>
        <translation>Fügt die kopierte Maske ein.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask Max</source>
        <translation>Fügt die kopierte Maske ein, wo sie stärker ist.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask Min</source>
        <translation>Fügt die kopierte Maske ein, wo sie schwächer ist.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paste Mask MaxSubMin</source>
        <translation>Behält den Unterschied der beiden Masken.</translation>
    </message>
    <message>
        <source>Smart Mode</source>
        <translation>Smart-Modus</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Standard Smart Mode</source>
        <translation>Schützt sehr dunkle und sehr helle Bereiche.</translation>
    </message>
    <message>
        <source>Umgebung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Ambient Intensity</source>
        <translation>Stärke des Umgebungslichts.</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Weichheit</source>
        <translation>Weichheit der Beleuchtung.</translation>
    </message>
    <message>
        <source>Helles schuetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light ProtectWhite Intensity</source>
        <translation>Schützt helle Bereiche vor der Beleuchtung.</translation>
    </message>
    <message>
        <source>Dunkles schuetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light ProtectBlack Intensity</source>
        <translation>Schützt dunkle Bereiche vor der Beleuchtung.</translation>
    </message>
    <message>
        <source>Beleuchtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtquelle %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Selector</source>
        <translation>Wählt die Lichtquelle, die bearbeitet wird.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Intensity</source>
        <translation>Stärke der gewählten Lichtquelle.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Radius</source>
        <translation>Reichweite der gewählten Lichtquelle.</translation>
    </message>
    <message>
        <source>Glanzlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Specularity</source>
        <translation>Glanzlicht der Lichtquelle.</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Glow Intensity</source>
        <translation>Leuchten um die Lichtquelle.</translation>
    </message>
    <message>
        <source>Tiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hinten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Depth</source>
        <translation>Wie weit vor oder hinter dem Bild die Lichtquelle steht.</translation>
    </message>
    <message>
        <source>Schatten aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten sehr weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten extrem weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Shadow Type</source>
        <translation>Wie weich die Schatten der Lichtquelle sind.</translation>
    </message>
    <message>
        <source>Opakness</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>opak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>luminance</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Opakness</source>
        <translation>Von deckender Farbe bis zu einer, die der Helligkeit folgt.</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Helligkeit</source>
        <translation>Helligkeit der Einfärbung.</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Kontrast</source>
        <translation>Kontrast der Einfärbung.</translation>
    </message>
    <message>
        <source>Lichtquelle Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll diese Lichtquelle wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung: Die Schattenberechnung wurde erstmalig aktiviert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Einstellungen für diesen Bereich wirklich zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Activate Mask</source>
        <translation>Schaltet die Maske ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Remove Mask</source>
        <translation>Löscht die Maske mit ihren Einstellungen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Undo</source>
        <translation>Macht die letzte Maskenänderung rückgängig.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Redo</source>
        <translation>Wiederholt die letzte rückgängig gemachte Maskenänderung.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Smooth Mask Light</source>
        <translation>Glättet die Maske etwas.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Smooth Mask Strong</source>
        <translation>Glättet die Maske stark.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Smooth Mask Very Strong</source>
        <translation>Glättet die Maske sehr stark.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Invert Mask</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Clear Mask</source>
        <translation>Leert die Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Copy Mask</source>
        <translation>Kopiert die Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Add Gradient</source>
        <translation>Fügt der Maske einen Verlauf hinzu.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Save Mask</source>
        <translation>Speichert die Maske in einer Datei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Load Mask</source>
        <translation>Lädt eine Maske aus einer Datei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Defaults</source>
        <translation>Setzt die Einstellungen dieser Maske zurück.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Pick Ambient Color</source>
        <translation>Wählt die Umgebungsfarbe im Farbrad.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Ambient Color</source>
        <translation>Farbe des Umgebungslichts.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Reset Ambient Color</source>
        <translation>Setzt die Umgebungsfarbe auf Weiß zurück.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Activate 3D Light</source>
        <translation>Schaltet die gewählte Lichtquelle ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Remove Light</source>
        <translation>Löscht die gewählte Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Pick Color</source>
        <translation>Wählt die Farbe der Lichtquelle im Farbrad.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Color</source>
        <translation>Farbe der gewählten Lichtquelle.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Reset Light Color</source>
        <translation>Setzt die Farbe der Lichtquelle auf Weiß zurück.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Depth Adaptive</source>
        <translation>Die Tiefe der Lichtquelle folgt der Tiefenkarte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window 3D Light Defaults</source>
        <translation>Setzt das Umgebungslicht und alle Lichtquellen zurück.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Pick Destination Color</source>
        <translation>Wählt die Farbe im Farbrad.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Destination Color</source>
        <translation>Farbe, die der maskierte Bereich annimmt.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Colorize Reset Destination Color</source>
        <translation>Setzt die Farbe auf Grau zurück.</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Zoom</source>
        <translation>Vergrößert oder verkleinert das Composingbild.</translation>
    </message>
    <message>
        <source>Scroll horizontal</source>
        <translation>Horizontal verschieben</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Horizontal</source>
        <translation>Verschiebt das Composingbild nach links oder rechts.</translation>
    </message>
    <message>
        <source>Scroll vertical</source>
        <translation>Vertikal verschieben</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Scroll Vertical</source>
        <translation>Verschiebt das Composingbild nach oben oder unten.</translation>
    </message>
    <message>
        <source>Distort horizontal</source>
        <translation>Horizontal verzerren</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Distort Horizontal</source>
        <translation>Verzerrt das Composingbild horizontal.</translation>
    </message>
    <message>
        <source>Distort vertical</source>
        <translation>Vertikal verzerren</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Distort Vertical</source>
        <translation>Verzerrt das Composingbild vertikal.</translation>
    </message>
    <message>
        <source>Luminance</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Luminance</source>
        <translation>Helligkeit des Composingbildes.</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Contrast</source>
        <translation>Kontrast des Composingbildes.</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>grau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bunt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Saturation</source>
        <translation>Farbsättigung des Composingbildes.</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kuehl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Color Temperatur</source>
        <translation>Farbtemperatur des Composingbildes.</translation>
    </message>
    <message>
        <source>Cyan/Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image BalanceRed</source>
        <translation>Verschiebt das Composingbild zwischen Cyan und Rot.</translation>
    </message>
    <message>
        <source>Magenta/Gruen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gruen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image BalanceGrn</source>
        <translation>Verschiebt das Composingbild zwischen Magenta und Grün.</translation>
    </message>
    <message>
        <source>Gelb/Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image BalanceBlu</source>
        <translation>Verschiebt das Composingbild zwischen Gelb und Blau.</translation>
    </message>
    <message>
        <source>Spitzlichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>heller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image BalanceLight</source>
        <translation>Hellt die Spitzlichter des Composingbildes auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image BalanceShadow</source>
        <translation>Hellt die Schatten des Composingbildes auf oder dunkelt sie ab.</translation>
    </message>
    <message>
        <source>Aspect</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Aspect</source>
        <translation>Seitenverhältnis des Composingbildes.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Scale</source>
        <translation>Größe der Textur.</translation>
    </message>
    <message>
        <source>ScaleH</source>
        <translation>Skalierung horizontal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture ScaleH</source>
        <translation>Streckt die Textur horizontal.</translation>
    </message>
    <message>
        <source>ScaleV</source>
        <translation>Skalierung vertikal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture ScaleV</source>
        <translation>Streckt die Textur vertikal.</translation>
    </message>
    <message>
        <source>OffsetH</source>
        <translation>Versatz horizontal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture OffsetH</source>
        <translation>Verschiebt die Textur nach links oder rechts.</translation>
    </message>
    <message>
        <source>OffsetV</source>
        <translation>Versatz vertikal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture OffsetV</source>
        <translation>Verschiebt die Textur nach oben oder unten.</translation>
    </message>
    <message>
        <source>Specularity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Specularity</source>
        <translation>Glanz der beleuchteten Textur.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Luminance</source>
        <translation>Helligkeit der Textur.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Contrast</source>
        <translation>Kontrast der Textur.</translation>
    </message>
    <message>
        <source>GammaR</source>
        <translation>Gamma Rot</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture GammaR</source>
        <translation>Gamma des Rotkanals der Textur.</translation>
    </message>
    <message>
        <source>GammaG</source>
        <translation>Gamma Grün</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture GammaG</source>
        <translation>Gamma des Grünkanals der Textur.</translation>
    </message>
    <message>
        <source>GammaB</source>
        <translation>Gamma Blau</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture GammaB</source>
        <translation>Gamma des Blaukanals der Textur.</translation>
    </message>
    <message>
        <source>Image structure</source>
        <translation>Bildstruktur</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Image Structure</source>
        <translation>Wie viel der Bildstruktur durch die Textur scheint.</translation>
    </message>
    <message>
        <source>Distortion horizontal</source>
        <translation>Verzerrung horizontal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Horizontal</source>
        <translation>Verzerrt die Textur horizontal.</translation>
    </message>
    <message>
        <source>Distortion vertical</source>
        <translation>Verzerrung vertikal</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Distortion Vertical</source>
        <translation>Verzerrt die Textur vertikal.</translation>
    </message>
    <message>
        <source>Color source</source>
        <translation>Farbquelle</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Color source</source>
        <translation>Woher die Farben der Textur stammen: aus der Textur oder aus dem Bild.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Tiling</source>
        <translation>Wiederholt das Composingbild, bis es das Bild füllt.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Auto Aspect</source>
        <translation>Behält das Seitenverhältnis des Composingbildes bei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Flip Horizontally</source>
        <translation>Spiegelt das Composingbild von links nach rechts.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Flip Vertically</source>
        <translation>Spiegelt das Composingbild von oben nach unten.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Save</source>
        <translation>Speichert das Composingbild in eine Datei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Composite Image Selector</source>
        <translation>Klicken, um das Composingbild dieser Ebene zu wählen.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Selector</source>
        <translation>Klicken, um die Textur dieser Ebene zu wählen.</translation>
    </message>
    <message>
        <source>Maske umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur diese Maske aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle belegte Maske aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Anfang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Runter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Ende</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Maske inklusive aller Einstellungen gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_MaskDisplayControls</name>
    <message>
        <source>Mask opacity</source>
        <translation>Maskendeckkraft</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Opacity</source>
        <translation>Wie stark die Maskenüberlagerung das Bild bedeckt.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Mask Color</source>
        <translation>Die Farbe, in der die Maske über dem Bild gezeigt wird.</translation>
    </message>
</context>
<context>
    <name>CSePa_PageControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Close</source>
        <translation>Schließt den selektiven Pinsel.</translation>
    </message>
</context>
<context>
    <name>CSePa_PaintControls</name>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add</source>
        <translation>Malt mit dem Pinsel zur Maske hinzu.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Add Clip</source>
        <translation>Malt mit dem Pinsel zur Maske hinzu, aber nie über einen Grenzwert hinaus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract</source>
        <translation>Radiert mit dem Pinsel aus der Maske.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Subtract Clip</source>
        <translation>Radiert mit dem Pinsel aus der Maske, aber nie unter einen Grenzwert.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Smooth</source>
        <translation>Glättet die Maske mit dem Pinsel.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Pick</source>
        <translation>Erzeugt eine Maske aus ähnlichen Bildbereichen: nach Farbe, Luminanz oder Detail.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Paint Mode Fill</source>
        <translation>Füllt die Maske mit der eingestellten Deckkraft.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Fill</source>
        <translation>Flächenpinsel: wächst von der Pinselmitte aus und stoppt an Kanten im Bild.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Mode Raycast</source>
        <translation>Strahlenpinsel: sendet Strahlen von der Pinselmitte aus, die an Kanten im Bild enden.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Color</source>
        <translation>Wählt Bildbereiche ähnlicher Farbe aus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Luminanz</source>
        <translation>Wählt Bildbereiche ähnlicher Luminanz aus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Mode Detail</source>
        <translation>Wählt Bildbereiche mit ähnlichen Details aus.</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Size</source>
        <translation>Größe des Pinsels.</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Pick Tolerance</source>
        <translation>Wie stark Farbe, Luminanz oder Detail abweichen dürfen, um noch ausgewählt zu werden.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Opacity</source>
        <translation>Deckkraft des Pinsels.</translation>
    </message>
    <message>
        <source>Edgedetect</source>
        <translation>Kantenerkennung</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Edgedetect</source>
        <translation>Wie stark der Pinsel an Kanten im Bild stoppt.</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Brush Softness</source>
        <translation>Weichheit des Pinselrands.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Save Brush Settings</source>
        <translation>Speichert die Pinseleinstellungen dieser Maske in einer Datei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Load Brush Settings</source>
        <translation>Lädt Pinseleinstellungen für diese Maske aus einer Datei.</translation>
    </message>
    <message>
        <source>Pinsel Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Pinsel Einstellungen konnten nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei enthält keine lesbaren Pinsel Einstellungen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meine Pinsel Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen bestehende Pinsel Einstellungen wirklich überschrieben werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel Einstellungen einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel Einstellungen (*.%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_ProjectFiles</name>
    <message>
        <source>%1: kann nicht ersetzt werden (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Projektdatenordner fehlt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: an seiner Stelle liegt etwas anderes als ein Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: von einem früheren Speichern übrig und enthält andere Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: kann nicht angelegt werden (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: die Einstellungen konnten nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: die Masken- und Bilddaten konnten nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_Selector</name>
    <message>
        <source>Texturdatenbank laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die aktuelle Texturdatenbank wirklich ersetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texturdatenbank zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die aktuelle Texturdatenbank wirklich zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePa_TextureDatabaseControls</name>
    <message>
        <source>Texturdatenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Database Controls</source>
        <translation>Zeigt die Befehle zum Laden, Speichern und Zurücksetzen der Texturdatenbank.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Load Database</source>
        <translation>Lädt eine Texturdatenbank und ersetzt die aktuelle.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Save Database</source>
        <translation>Speichert Ihre Texturen als Texturdatenbank-Datei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Reset Database</source>
        <translation>Setzt die Texturdatenbank zurück: alle eigenen Texturen werden entfernt.</translation>
    </message>
</context>
<context>
    <name>CSePa_TextureGeneralControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Close Selector</source>
        <translation>Schließt die Texturauswahl.</translation>
    </message>
</context>
<context>
    <name>CSePa_TextureThumbnail</name>
    <message>
        <source>tooltip Selective Painter Window Texture Open Additional</source>
        <translation>Zeigt weitere Befehle für diese Textur.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Close Additional</source>
        <translation>Blendet die weiteren Befehle aus.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Load</source>
        <translation>Lädt eine Bilddatei als Textur an dieser Stelle.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Save</source>
        <translation>Speichert diese Textur als Bilddatei.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Texture Delete</source>
        <translation>Löscht diese Textur.</translation>
    </message>
</context>
<context>
    <name>CSePlBottomControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSePlTopControls</name>
    <message>
        <source>Gewichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSelectivePainter</name>
    <message>
        <source>Selective Painter Window</source>
        <translation>Selektiver Pinsel</translation>
    </message>
    <message>
        <source>%1: der Datenordner fehlt, die gemalten Masken wurden nicht gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CSequencePlayer</name>
    <message>
        <source>tooltip Sequence Player Window Enable Image Blend</source>
        <translation>Blendet zwischen benachbarten Bildern über; aus zeigt nur das nähere Bild.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Weight Blend</source>
        <translation>Wie stark die Gewichtung jedes Bildes seine Helligkeit verändert.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Defaults</source>
        <translation>Setzt Modus, Geschwindigkeit, Überblendung und Gewichtung zurück.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Close</source>
        <translation>Schließt den Sequenz-Player.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode PingPong</source>
        <translation>Spielt abwechselnd vorwärts und rückwärts.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Forward</source>
        <translation>Spielt vorwärts und beginnt beim ersten Bild von vorn.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Mode Backward</source>
        <translation>Spielt rückwärts und beginnt beim letzten Bild von vorn.</translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Play Pause</source>
        <translation>Startet oder unterbricht die Wiedergabe.</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Sequence Player Window Speed</source>
        <translation>Wiedergabegeschwindigkeit in Bildern pro Sekunde.</translation>
    </message>
    <message>
        <source>Sequence Player</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CStencilPainter</name>
    <message>
        <source>%1: die Korrekturen konnten nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: keine gültige Korrekturdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrekturen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meine Korrekturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrekturen laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen bestehende Korrekturen wirklich überschrieben werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StencilQualityFast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>StencilQualityGood</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>StencilQualityExcellent</source>
        <translation>Ausgezeichnet</translation>
    </message>
    <message>
        <source>StencilQualityWiderange</source>
        <translation>Großer Bereich</translation>
    </message>
    <message>
        <source>StencilQualityUltrawiderange</source>
        <translation>Sehr großer Bereich</translation>
    </message>
    <message>
        <source>Stencil Painter</source>
        <translation>Stempel-Korrektur</translation>
    </message>
    <message>
        <source>Allgemeine Elemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Zoom</source>
        <translation>Vergrößerung des Bildes</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Variation</source>
        <translation>Zeigt eine Strukturkarte, in der Staub hervortritt</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Variation Intensity</source>
        <translation>Stärke der Strukturkarte</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Active</source>
        <translation>Zeigt das Bild mit oder ohne die Korrekturen</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Show Sources</source>
        <translation>Zeigt Quelle und Verbindung jeder Korrektur</translation>
    </message>
    <message>
        <source>Stencil Parameter</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Qualities</source>
        <translation>Wie gründlich die beste Quelle gesucht wird</translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil</source>
        <translation>Der nächste Klick ins Bild setzt eine Korrektur</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window New Stencil Size</source>
        <translation>Größe der nächsten Korrektur</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Recalc All</source>
        <translation>Sucht für jede Korrektur wieder die beste Quelle</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete All</source>
        <translation>Löscht alle Korrekturen</translation>
    </message>
    <message>
        <source>Selektierter Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Stencil Size</source>
        <translation>Größe der ausgewählten Korrektur</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Best Match</source>
        <translation>Sucht für die ausgewählte Korrektur wieder die beste Quelle</translation>
    </message>
    <message>
        <source>tooltip Stencil Window Delete</source>
        <translation>Löscht die ausgewählte Korrektur</translation>
    </message>
    <message>
        <source>Datenaustausch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Export</source>
        <translation>Speichert die Korrekturen in eine Datei</translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Import</source>
        <translation>Lädt Korrekturen aus einer Datei</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil Window Finish</source>
        <translation>Schließt das Korrekturfenster</translation>
    </message>
    <message>
        <source>Korrektureinheiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Korrekturen löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Korrekturen wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrektur löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die ausgewählte Korrektur wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texturauswahl</translation>
    </message>
</context>
<context>
    <name>ColorModule::CColorBaseControls</name>
    <message>
        <source>Quell Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Quell Farbton</source>
        <translation>Verschiebt die Quellauswahl auf dem Farbkreis.</translation>
    </message>
    <message>
        <source>Ziel Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Ziel Farbton</source>
        <translation>Farbton der Zielfarbe.</translation>
    </message>
    <message>
        <source>Quell Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Quell Sättigung</source>
        <translation>Verschiebt den Sättigungsbereich der Quelle.</translation>
    </message>
    <message>
        <source>Ziel Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Ziel Sättigung</source>
        <translation>Sättigung der Zielfarbe.</translation>
    </message>
    <message>
        <source>Quell Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Quell Belichtung</source>
        <translation>Belichtungsschwelle der Quellauswahl.</translation>
    </message>
    <message>
        <source>Ziel Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Ziel Belichtung</source>
        <translation>Belichtung der Zielfarbe.</translation>
    </message>
</context>
<context>
    <name>ColorModule::CColorControls</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 Werte waren ungültig und wurden ersetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meine Layer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen bestehende Layer wirklich überschrieben werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer (*.%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Layer</source>
        <translation>Layer hinzufügen</translation>
    </message>
    <message>
        <source>Save Layer Settings</source>
        <translation>Layer speichern</translation>
    </message>
    <message>
        <source>Load Layer Settings</source>
        <translation>Layer laden</translation>
    </message>
    <message>
        <source>Layer löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll dieser Layer wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Add Layer</source>
        <translation>Fügt einen Farblayer hinzu (höchstens zehn).</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Save Layer Settings</source>
        <translation>Speichert alle Layer in eine Layerdatei.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Load Layer Settings</source>
        <translation>Ersetzt die Layer durch die einer Layerdatei.</translation>
    </message>
</context>
<context>
    <name>ColorModule::CColorLayer</name>
    <message>
        <source>tooltip Color Adjust Window Open Layer</source>
        <translation>Öffnet oder schließt die Einstellungen des Layers.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Layer Active</source>
        <translation>Schaltet den Layer ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Pick Source Color</source>
        <translation>Quellfarbe im Bild aufnehmen.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Pick Destination Color</source>
        <translation>Zielfarbe im Farbkreis aufnehmen.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Remove Layer</source>
        <translation>Löscht den Layer.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Move Layer Up</source>
        <translation>Schiebt den Layer nach oben.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Move Layer Down</source>
        <translation>Schiebt den Layer nach unten.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Invert Source Color</source>
        <translation>Kehrt die Quellauswahl um.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Copy Layer Data</source>
        <translation>Kopiert die Einstellungen des Layers.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Paste Layer Data</source>
        <translation>Ersetzt die Einstellungen des Layers durch die kopierten.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Show Modified Mask</source>
        <translation>Zeigt, welche Pixel der Layer verändert.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Save Modified Mask</source>
        <translation>Speichert die Maske der veränderten Pixel.</translation>
    </message>
    <message>
        <source>Parameterbereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Parameters Area</source>
        <translation>Die Parameter des Layers.</translation>
    </message>
    <message>
        <source>Quell Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Show Source Base Parameters</source>
        <translation>Zeigt oder verbirgt Farbton, Sättigung und Belichtung der Quelle.</translation>
    </message>
    <message>
        <source>Quell Weichheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Source Softness</source>
        <translation>Wie weich die Auswahl an ihren Rändern ausläuft.</translation>
    </message>
    <message>
        <source>Ziel Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Copy Source Parameters To Destination</source>
        <translation>Kopiert die Quellfarbe ins Ziel.</translation>
    </message>
    <message>
        <source>Ziel Sättigungs Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Destination Saturation Contrast</source>
        <translation>Kontrast der Sättigung innerhalb der Auswahl.</translation>
    </message>
    <message>
        <source>Ziel Belichtungs Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Destination Value Contrast</source>
        <translation>Kontrast der Helligkeit innerhalb der Auswahl.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Reset Color Settings</source>
        <translation>Setzt die Farbeinstellungen des Layers zurück.</translation>
    </message>
    <message>
        <source>Layer kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll dieser Layer wirklich durch die kopierten Daten ersetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbeinstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die Farbeinstellungen wirklich zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quell Farbe kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Quell Farbe wirklich ins Ziel kopiert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Source Color&lt;br/&gt;R: %1&lt;br/&gt;G: %2&lt;br/&gt;B: %3</source>
        <translation>Quellfarbe&lt;br/&gt;R: %1&lt;br/&gt;G: %2&lt;br/&gt;B: %3</translation>
    </message>
    <message>
        <source>tooltip Destination Color&lt;br/&gt;R: %1&lt;br/&gt;G: %2&lt;br/&gt;B: %3</source>
        <translation>Zielfarbe&lt;br/&gt;R: %1&lt;br/&gt;G: %2&lt;br/&gt;B: %3</translation>
    </message>
</context>
<context>
    <name>ColorModule::CDisplayControls</name>
    <message>
        <source>Color Adjust Window Display Controls Title</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Display Controls</source>
        <translation>Wie die Masken gezeigt werden und ob das Bild einem gezogenen Farbkreis sofort folgt.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Realtime Update</source>
        <translation>Berechnet das Bild neu, während ein Farbkreis gezogen wird.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Modified Mask Color</source>
        <translation>Farbe, in der die veränderten Pixel gezeigt werden.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Pickable Mask Color</source>
        <translation>Zeigt die nicht wählbaren Pixel weiß statt schwarz.</translation>
    </message>
</context>
<context>
    <name>ColorModule::CHistogrammControls</name>
    <message>
        <source>Color Adjust Window Histogramm Title</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Histogramm</source>
        <translation>Das Histogramm des Ergebnisses und die Farbe unter dem Mauszeiger.</translation>
    </message>
    <message>
        <source>RGB:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Mouse Pos Color RGB</source>
        <translation>Rot, Grün und Blau der Farbe unter dem Mauszeiger.</translation>
    </message>
    <message>
        <source>HSL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Mouse Pos Color HSL</source>
        <translation>Farbton, Sättigung und Helligkeit der Farbe unter dem Mauszeiger.</translation>
    </message>
</context>
<context>
    <name>ColorModule::CPageControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Close</source>
        <translation>Schließt das Farbmodul.</translation>
    </message>
</context>
<context>
    <name>ColorModule::CRadarControls</name>
    <message>
        <source>Color Adjust Window Radar Control Title</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Radar Control</source>
        <translation>Das ganze Bild mit einem Rahmen um den gezeigten Ausschnitt; Ziehen verschiebt ihn, das Mausrad zoomt.</translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window 1-Zu-1 Zoom</source>
        <translation>Zeigt das Bild in Originalgröße (ein Bildpixel je Bildschirmpixel).</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Color Adjust Window Zoom</source>
        <translation>Vergrößerung der Bildansicht.</translation>
    </message>
</context>
<context>
    <name>FileGuard</name>
    <message>
        <source>ist ein Ordner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist eine benannte Pipe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist ein Gerät</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist ein Socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ist keine reguläre Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 wird nicht gelesen: sie %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 wird nicht gelesen: sie ist mit %2 Bytes größer als erlaubt (%3 Bytes).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Dateiname angegeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geöffnet werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 wird nicht gelesen: sie ist größer als erlaubt (%2 Bytes).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>an dieser Stelle steht keine gewöhnliche Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein anderes Programm hält die Sperre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Sperrdatei %1 nennt keinen lesbaren Halter; entfernen Sie sie bitte, sobald das Programm, das sie angelegt hat, beendet ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Sperrdatei %1 nennt als Halter das Programm mit der Prozessnummer %2 auf dem Rechner %3 (seit %4); entfernen Sie sie bitte, sobald dieses Programm beendet ist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GUI::CGlobalSectionFrame</name>
    <message>
        <source>Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Speichern</source>
        <translation>Ergebnis in dieser Größe speichern</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Abbrechen</source>
        <translation>Zurück zum Zuschnittfenster</translation>
    </message>
</context>
<context>
    <name>GUI::CLineEdit</name>
    <message>
        <source>tooltip LineEdit Clear Button</source>
        <translation>Löscht den Text</translation>
    </message>
</context>
<context>
    <name>HDRAboutWindow</name>
    <message>
        <source>Über dieses Programm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEUTRAL About copyright text &amp; links</source>
        <translation>&lt;/H4&gt;&lt;p&gt;Copyright © die Entwickler von Tarvo Korrel. Alle Rechte vorbehalten.&lt;/p&gt;&lt;p&gt;Homepage: &lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Groupbox Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>About Groupbox Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>About credits Liste NEUTRAL</source>
        <translation>Entwicklung, Gestaltung und Tests: das Team von Tarvo Korrel. Danke an alle, die Fotos, Fehlerberichte und Ideen geschickt haben.</translation>
    </message>
    <message>
        <source>About Groupbox License</source>
        <translation>Lizenzen</translation>
    </message>
    <message>
        <source>About License Liste + Video</source>
        <translation>Video: FFmpeg (LGPL 2.1 oder neuer).
</translation>
    </message>
    <message>
        <source>About License Liste</source>
        <translation>Qt 6 (LGPL 3), FreeImage (FreeImage Public Licence), Exiv2 (GPL 2 oder neuer), PoCL (MIT), OpenCL-Header (Apache 2.0).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About verlassen</source>
        <translation>Schließt das Fenster.</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taste [Entf] zum Entfernen einer Variante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Komprimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser komprimieren</source>
        <translation>Zeigt die Varianten kleiner, damit mehr ins Fenster passen.</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser zurücksetzen</source>
        <translation>Entfernt alle Varianten und beginnt neu.</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Schließt den Varianten-Browser.</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBatchExposureWidget</name>
    <message>
        <source>Als Projekt öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild in neue Reihe verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild ausschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe tarvo Browser</source>
        <translation>Eine gefundene Bildsequenz: zum Öffnen doppelklicken.</translation>
    </message>
    <message>
        <source>gefundene Belichtungsreihe tarvo</source>
        <translation>Eine gefundene Bildsequenz: sie wird beim Start der Stapelverarbeitung berechnet.</translation>
    </message>
    <message>
        <source>Focus Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBatchWindow</name>
    <message>
        <source>Bildsequenz-Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRBatchWindowBrowser Infotext tarvo</source>
        <translation>Wählen Sie einen Quellordner: der Browser gruppiert seine Bilder zu Sequenzen, die Sie einzeln öffnen können.</translation>
    </message>
    <message>
        <source>HDRBatchWindow Infotext tarvo</source>
        <translation>Wählen Sie einen Quell- und einen Zielordner: jede gefundene Bildsequenz wird berechnet und im Zielformat gespeichert.</translation>
    </message>
    <message>
        <source>Bitte gültigen Quell &amp; Zielordner wählen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quellpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starte...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress Stapelverarbeitung starten</source>
        <translation>Stapelverarbeitung wird gestartet</translation>
    </message>
    <message>
        <source>Wird abgebrochen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Dateisortierung wurde aktiviert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>Webp 8-Bit (*.webp)</source>
        <translation>WebP 8-Bit (*.webp)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16-Bit (*.jp2)</translation>
    </message>
    <message>
        <source>Radiance RGBE (*.hdr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open EXR (*.exr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quelldaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quellordner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuordnung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterverzeichnisse einbeziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabedaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielformat:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateien auf Festplatte umsortieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Namensmaske:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originaldateien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterverzeichnis pro Sequenz anlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateifilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateityp:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textfilter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildgroesse:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Vorbereitung tarvo:</source>
        <translation>HDR-Vorbereitung:</translation>
    </message>
    <message>
        <source>Algorithmus:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PP Voreinstellung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatische Bildoptimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batchbutton Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Automatische Zuordnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1-Bilder Gruppierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera RAW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tif</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Formate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sizefilter: alle Groessen</source>
        <translation>alle Größen</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 1 Megapixel</source>
        <translation>kleiner als 1 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 5 Megapixel</source>
        <translation>kleiner als 5 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 10 Megapixel</source>
        <translation>kleiner als 10 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 25 Megapixel</source>
        <translation>kleiner als 25 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 50 Megapixel</source>
        <translation>kleiner als 50 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 100 Megapixel</source>
        <translation>kleiner als 100 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 1 Megapixel</source>
        <translation>größer als 1 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 5 Megapixel</source>
        <translation>größer als 5 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 10 Megapixel</source>
        <translation>größer als 10 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 25 Megapixel</source>
        <translation>größer als 25 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 50 Megapixel</source>
        <translation>größer als 50 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 100 Megapixel</source>
        <translation>größer als 100 Megapixel</translation>
    </message>
    <message>
        <source>Sizefilter: Landscape (breiter als hoch)</source>
        <translation>Querformat (breiter als hoch)</translation>
    </message>
    <message>
        <source>Sizefilter: Landscape (2:1 oder breiter)</source>
        <translation>Querformat (2:1 oder breiter)</translation>
    </message>
    <message>
        <source>Sizefilter: Portrait (hoeher als breit)</source>
        <translation>Hochformat (höher als breit)</translation>
    </message>
    <message>
        <source>Sizefilter: Portrait (1:2 oder hoeher)</source>
        <translation>Hochformat (1:2 oder höher)</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 5cm bei 300dpi</source>
        <translation>kleiner als 5 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 10cm bei 300dpi</source>
        <translation>kleiner als 10 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 20cm bei 300dpi</source>
        <translation>kleiner als 20 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 30cm bei 300dpi</source>
        <translation>kleiner als 30 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 40cm bei 300dpi</source>
        <translation>kleiner als 40 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 50cm bei 300dpi</source>
        <translation>kleiner als 50 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 60cm bei 300dpi</source>
        <translation>kleiner als 60 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 80cm bei 300dpi</source>
        <translation>kleiner als 80 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: kleiner als 100cm bei 300dpi</source>
        <translation>kleiner als 100 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 5cm bei 300dpi</source>
        <translation>größer als 5 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 10cm bei 300dpi</source>
        <translation>größer als 10 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 20cm bei 300dpi</source>
        <translation>größer als 20 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 30cm bei 300dpi</source>
        <translation>größer als 30 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 40cm bei 300dpi</source>
        <translation>größer als 40 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 50cm bei 300dpi</source>
        <translation>größer als 50 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 60cm bei 300dpi</source>
        <translation>größer als 60 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 80cm bei 300dpi</source>
        <translation>größer als 80 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Sizefilter: groesser als 100cm bei 300dpi</source>
        <translation>größer als 100 cm bei 300 dpi</translation>
    </message>
    <message>
        <source>Der Quellordner wird nach Dateien durchsucht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner enthält zu viele Einträge: nur die ersten %1 Bilddateien werden durchsucht.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Quellordner enthält keine Bilddateien.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order wird nach Bildsequenzen durchsucht...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösung: %1 x %2 Pixel&lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previews der gefundenen Bildsequenzen werden erzeugt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildersuche abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenzen anpassen oder Berechnung starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine oder mehrere Dateien aus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Quellpfad auswählen</source>
        <translation>Wählt den Quellordner.</translation>
    </message>
    <message>
        <source>Zuordnungsverfahren wählen</source>
        <translation>Wählen Sie, wie Bilder zu Sequenzen gruppiert werden.</translation>
    </message>
    <message>
        <source>Checkbox rekursiv</source>
        <translation>Durchsucht auch die Unterordner.</translation>
    </message>
    <message>
        <source>Tooltip Ausgabepfad auswählen</source>
        <translation>Wählt den Zielordner.</translation>
    </message>
    <message>
        <source>Speicherformat wählen</source>
        <translation>Wählen Sie das Dateiformat der Ergebnisse.</translation>
    </message>
    <message>
        <source>tooltip Dateien auf Festplatte umsortieren</source>
        <translation>Verschiebt die Quelldateien in einen Ordner pro Sequenz.</translation>
    </message>
    <message>
        <source>tooltip Namensmaske LineEdit</source>
        <translation>Muster für die Namen der Ergebnisdateien.</translation>
    </message>
    <message>
        <source>Tooltip RenameMask Default Button</source>
        <translation>Stellt das Standard-Namensmuster wieder her.</translation>
    </message>
    <message>
        <source>tooltip Originaldateien löschen</source>
        <translation>Löscht die Quelldateien nach der Verarbeitung.</translation>
    </message>
    <message>
        <source>tooltip Unterverzeichnis anlegen</source>
        <translation>Speichert die Ergebnisse jeder Sequenz in einem eigenen Unterordner.</translation>
    </message>
    <message>
        <source>tooltip Dateiextension Filter wählen</source>
        <translation>Nur Dateien dieses Typs werden gesucht.</translation>
    </message>
    <message>
        <source>tooltip Textfilter eingeben</source>
        <translation>Nur Dateien, deren Namen diesen Text enthalten, werden gesucht.</translation>
    </message>
    <message>
        <source>tooltip Größenfilter wählen</source>
        <translation>Nur Bilder dieser Größe werden gesucht.</translation>
    </message>
    <message>
        <source>Tooltip HDR Vorbereiten tarvo</source>
        <translation>Vorbereitung der Bilder vor der Fusion.</translation>
    </message>
    <message>
        <source>Batch HDR Preset tarvo</source>
        <translation>Fusionsalgorithmus für jede Sequenz.</translation>
    </message>
    <message>
        <source>Batch PostProcessing Preset</source>
        <translation>Post-Processing-Voreinstellung für jedes Ergebnis.</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama.</translation>
    </message>
    <message>
        <source>tooltip automatische Bildoptimierung</source>
        <translation>Optimiert jedes Ergebnis automatisch.</translation>
    </message>
    <message>
        <source>Batch Belichtungsreihenbereich</source>
        <translation>Die gefundenen Bildsequenzen: nur aktive werden verarbeitet.</translation>
    </message>
    <message>
        <source>Button alle Reihen aktivieren</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>alle Reihen aktivieren</source>
        <translation>Aktiviert alle Sequenzen.</translation>
    </message>
    <message>
        <source>Button alle Reihen deaktivieren</source>
        <translation>Alle deaktivieren</translation>
    </message>
    <message>
        <source>alle Reihen deaktivieren</source>
        <translation>Deaktiviert alle Sequenzen.</translation>
    </message>
    <message>
        <source>Button 1-Bild Reihen entfernen</source>
        <translation>Einzelbilder entfernen</translation>
    </message>
    <message>
        <source>1-Bild Reihen entfernen</source>
        <translation>Entfernt die Sequenzen aus nur einem Bild.</translation>
    </message>
    <message>
        <source>Button selektierte einladen</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>Selektierte Bilder einladen</source>
        <translation>Lädt die ausgewählten Bilder als Sequenz.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung auf Standardwerte zurücksetzen</source>
        <translation>Setzt die Stapelverarbeitung auf Standardwerte zurück.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Abbrechen</source>
        <translation>Bricht die Stapelverarbeitung ab.</translation>
    </message>
    <message>
        <source>Stapelverarbeitung starten</source>
        <translation>Startet die Stapelverarbeitung.</translation>
    </message>
    <message>
        <source>Browser beenden</source>
        <translation>Schließt den Browser.</translation>
    </message>
    <message>
        <source>Datei konnte nicht gelesen werden und fehlt in ihrer Bildsequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geschätze Restzeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abgeschlossen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zielordner nicht beschreibbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei konnte nicht gespeichert werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe konnte nicht berechnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung abgebrochen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung beendet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Ergebnisse gespeichert in: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRBenchmarkWindow</name>
    <message>
        <source>Benchmark Window Title</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow TextSize Combobox</source>
        <translation>Größe des Textes in der Ergebnistabelle.</translation>
    </message>
    <message>
        <source>textgröße: klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>textgröße: normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>textgröße: groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>textgröße: sehr groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benchmark Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip BenchnarkWindow verlassen</source>
        <translation>Schließt das Benchmark-Fenster.</translation>
    </message>
    <message>
        <source>%1 logical cores</source>
        <translation>%1 logische Kerne</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Öffnet den Aufnahmeort des Fotos auf einer Karte im Webbrowser.</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Gleichmäßig</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Luminanz und Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset Master dominant</source>
        <translation>Master dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Dunkel dominant</source>
        <translation>Dunkel dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Midtone dominant</source>
        <translation>Mitteltöne dominant</translation>
    </message>
    <message>
        <source>HDR WeightPreset Hell dominant</source>
        <translation>Hell dominant</translation>
    </message>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Gewichtungsvorgaben</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Vorgaben für die globalen Gewichte der Bilder.</translation>
    </message>
    <message>
        <source>Unbenutzte Bilder entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reihenfolge umkehren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Nimmt das Bild in die Berechnung auf oder lässt es weg.</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget tarvo</source>
        <translation>Bildsequenz</translation>
    </message>
    <message numerus="yes">
        <source>Bildsequenz mit %n Bild(ern)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Bildsequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Unbenutzte Bilder entfernen button</source>
        <translation>Findet Bilder, die nichts zum Ergebnis beitragen, und entfernt sie.</translation>
    </message>
    <message>
        <source>tooltip alle Bilder aktivieren button</source>
        <translation>Aktiviert alle Bilder.</translation>
    </message>
    <message>
        <source>tooltip jedes 2te Bild deaktivieren button</source>
        <translation>Deaktiviert jedes zweite Bild.</translation>
    </message>
    <message>
        <source>tooltip jedes 3te Bild deaktivieren button</source>
        <translation>Deaktiviert jedes dritte Bild.</translation>
    </message>
    <message>
        <source>tooltip Reihenfolge umkehren button</source>
        <translation>Kehrt die Reihenfolge der Bilder um.</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>Master</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildebene hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild Tarvo</source>
        <translation>Das Bild der Reihe: zum Anzeigen anklicken.</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild Tarvo</source>
        <translation>Die Gewichtungskarte des Bildes: zum Anzeigen anklicken.</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsfarbe Tarvo</source>
        <translation>Die Farbe des Bildes in der Gewichtungsansicht.</translation>
    </message>
    <message>
        <source>Tooltip Bild nach oben</source>
        <translation>Schiebt das Bild nach oben.</translation>
    </message>
    <message>
        <source>Tooltip Bild nach unten</source>
        <translation>Schiebt das Bild nach unten.</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferImage Button</source>
        <translation>Übergibt das Bild an das selektive Zeichnen.</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferMask Button</source>
        <translation>Übergibt die Gewichtungskarte als Maske an das selektive Zeichnen.</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Ein synthetisches Bild wird aus dem Masterbild berechnet.</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Global weight tarvo slider</source>
        <translation>Gewicht des Bildes in der Fusion.</translation>
    </message>
    <message>
        <source>tooltip EV Tarvo slider</source>
        <translation>Belichtungswert des Bildes.</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen nicht möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Verlaufsvorgabe auswählen</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Wählt diesen Verlauf.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRGrainDefaultWindow</name>
    <message>
        <source>GrainDefault 1 Name</source>
        <translation>Fein und gleichmäßig</translation>
    </message>
    <message>
        <source>GrainDefault 2 Name</source>
        <translation>Grob und analog</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton inaktiv auswählen</source>
        <translation>Wählt diesen Kornstil.</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton aktiv auswählen</source>
        <translation>Dieser Kornstil ist ausgewählt.</translation>
    </message>
    <message>
        <source>Select a GrainDefault Preset</source>
        <translation>Kornstil auswählen</translation>
    </message>
    <message>
        <source>Welchen GrainDefault-Stil bevorzugen Sie?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Zeigt das Histogramm der Luminanz.</translation>
    </message>
    <message>
        <source>R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Zeigt den Rotkanal.</translation>
    </message>
    <message>
        <source>G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Zeigt den Grünkanal.</translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Zeigt den Blaukanal.</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Zeigt das kumulative Histogramm.</translation>
    </message>
</context>
<context>
    <name>HDRHistoryView</name>
    <message>
        <source>History Viewer</source>
        <translation>History-Anzeige</translation>
    </message>
    <message>
        <source>Tooltip Historyview Suchfilter</source>
        <translation>Filtert die Einträge nach Namen.</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histoyview ImageButton</source>
        <translation>Zeigt die gespeicherten Bilder.</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Histoyview ProjectButton</source>
        <translation>Zeigt die gespeicherten Projekte.</translation>
    </message>
    <message>
        <source>heute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Woche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Monat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Monate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Jahr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip History Daysback</source>
        <translation>Zeigt nur Einträge dieses Zeitraums.</translation>
    </message>
    <message>
        <source>History löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip History löschen</source>
        <translation>Löscht alle History-Einträge.</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip History automatisch</source>
        <translation>Nimmt jedes gespeicherte Bild automatisch in die History auf.</translation>
    </message>
    <message>
        <source>History Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Historyview verlassen</source>
        <translation>Schließt die History-Anzeige.</translation>
    </message>
    <message>
        <source>History löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie alle History Einträge endgültig löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eintrag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Stack mit %1 Bildern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kameradaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinzugefügt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Einträge gefunden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Tooltip Brushtype</source>
        <translation>Form des Pinsels.</translation>
    </message>
    <message>
        <source>tooltip m_pBrushSlider</source>
        <translation>Größe des Pinsels.</translation>
    </message>
    <message>
        <source>tooltip m_pBrushOpacitySlider</source>
        <translation>Deckkraft des Pinsels.</translation>
    </message>
    <message>
        <source>m_pWeightSlider</source>
        <translation>Gewicht des Pinsels.</translation>
    </message>
    <message>
        <source>Abkürzung Megapixel</source>
        <translation>MP</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Anzeigequalität: glatt oder schnell</translation>
    </message>
    <message>
        <source>Grenzpixel anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Depthmap anzeigen</source>
        <translation>Tiefenkarte anzeigen</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoomfaktor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>größer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal spiegeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal spiegeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad nach links drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align Verschiebung</source>
        <translation>Ausrichten: Verschiebung</translation>
    </message>
    <message>
        <source>Align Rotate</source>
        <translation>Ausrichten: Drehung</translation>
    </message>
    <message>
        <source>Align Zoom</source>
        <translation>Ausrichten: Zoom</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quadrat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dreieck</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brushsize</source>
        <translation>Pinselgröße</translation>
    </message>
    <message>
        <source>promille</source>
        <translation>‰</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pWeightZeroButton</source>
        <translation>Nur die Gewichte zeigen</translation>
    </message>
    <message>
        <source>Weight blending</source>
        <translation>Gewichtsmischung</translation>
    </message>
    <message>
        <source>zero</source>
        <translation>null</translation>
    </message>
    <message>
        <source>full</source>
        <translation>voll</translation>
    </message>
    <message>
        <source>m_pWeightFullButton</source>
        <translation>Nur das Bild zeigen</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Stacking Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvo Korrel Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot; width=&quot;600&quot;&gt;&lt;/p&gt;&lt;/center&gt;&lt;h2&gt;Willkommen bei Tarvo Korrel&lt;/h2&gt;&lt;p&gt;Tarvo Korrel verschmilzt eine Serie von Fotos einer Szene zu einem Bild, per Fokus-Stacking oder Belichtungsfusion, und bearbeitet dieses Bild danach.&lt;/p&gt;&lt;h3&gt;So geht es los&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;&lt;b&gt;Serie laden:&lt;/b&gt; &lt;i&gt;Datei &amp;gt; Bildsequenz laden...&lt;/i&gt; oder die Schaltfläche dazu in der Werkzeugleiste wählen, oder die Fotos auf das Fenster ziehen.&lt;/li&gt;&lt;li&gt;Das Programm richtet die Fotos aus und verschmilzt sie; das Ergebnis erscheint in der Mitte des Fensters.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Bild bearbeiten:&lt;/b&gt; rechts eine Voreinstellung wählen oder &lt;i&gt;Bearbeiten &amp;gt; Tonemapping/Post-Processing&lt;/i&gt; öffnen.&lt;/li&gt;&lt;li&gt;&lt;b&gt;Speichern:&lt;/b&gt; &lt;i&gt;Datei &amp;gt; Ergebnisbild speichern...&lt;/i&gt;&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;Zum Ausprobieren öffnen die beiden Schaltflächen &lt;i&gt;Beispiel laden&lt;/i&gt; am Ende der Werkzeugleiste ein fertiges Beispiel. &lt;i&gt;Datei &amp;gt; Startseite&lt;/i&gt; führt hierher zurück.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;https://CODE_HOMEPAGEURL/&quot;&gt;Tarvo Korrel Homepage&lt;/a&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das automatisch gespeicherte Projekt konnte nicht geladen werden. Es bleibt erhalten und wird beim nächsten Start erneut angeboten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HomepageURL NEUTRAL</source>
        <translation>www.tarvo-korrel.example</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvo-Korrel Projektdatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64-Bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz laden...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz aus Video...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz-Browser...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History anzeigen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild in die Zwischenablage...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;Korrel&apos;-Produktfamilie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;Korrel&apos;-Produktfamilie für die Übertragung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz exportieren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Anzeige</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassung</translation>
    </message>
    <message>
        <source>Bildsequenz bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewichtungsmaps bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Entwicklung tarvo...</source>
        <translation>RAW-Entwicklung...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnungseinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duzudaz Homepage</source>
        <translation>Tarvo Korrel Homepage</translation>
    </message>
    <message>
        <source>Videoanleitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Newsletter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updateprüfung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Über dieses Programm...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benchmark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Tastenkürzel...</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>RAW-Formate...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exif</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Freier Stil</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schrift...</translation>
    </message>
    <message>
        <source>Defaultfont</source>
        <translation>Standardschrift</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Schriftgröße...</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Einleitung</source>
        <translation>Die Analyse prüft jedes aktive Bild der Reihe auf Auffälligkeiten wie Unschärfe, falsche Belichtung oder Versatz.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Nur 1 Bild aktiv</source>
        <translation>Nur ein Bild ist aktiv: es gibt nichts zu vergleichen.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern der Belichtungsreihe gefunden.</source>
        <translation>In den aktiven Bildern der Belichtungsreihe wurden keine Auffälligkeiten gefunden.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: BildNr</source>
        <translation>Bild Nr.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: mind. 1 Bild aktiv</source>
        <translation>Mindestens ein Bild muss aktiv bleiben.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Window Caption</source>
        <translation>Belichtungsreihenanalyse</translation>
    </message>
    <message>
        <source>Keine ungenutzten Bilder gefunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten keine ungenutzten Bilder gefunden werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung Infobox Überschrift</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>Stapelverarbeitung Infobox Text bei erstem Aufruf</source>
        <translation>Die Stapelverarbeitung berechnet jede Bildsequenz eines Ordners mit den aktuellen Einstellungen und speichert die Ergebnisse im Zielordner.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Texturdatabase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texture Database (*.tdb)</source>
        <translation>Texturdatenbank (*.tdb)</translation>
    </message>
    <message>
        <source>Texturdatenbank einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kuvendatei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnungseinstellungen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic exposure</source>
        <translation>Automatische Belichtung</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 8-Bit .webp gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 konnte nicht geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kann nicht wieder geöffnet werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 konnte nicht vollständig geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist leer geblieben (Datenträger voll?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist unvollständig geschrieben worden (Datenträger voll?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Ordner %1 kann nicht geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 konnte nicht ersetzt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht geladen: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es können maximal %1 Bilder geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>https://CODE_HOMEPAGEURL/</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projektversion ist nicht kompatibel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo-Wiederherstellung</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt überschreiben nicht nöglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht überschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Filter-Plugin hat keinen Zielpfad übergeben. Das Ergebnis wurde nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Exportordner ist nicht sicher und wird nicht verwendet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung konnte nicht berechnet werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz wird exportiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Peaking Maske speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Peaking Maske</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textur als Bilddatei speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Composingbild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mein Composingbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tarvo korrel Einzelbild laden</source>
        <translation>Einzelbild laden</translation>
    </message>
    <message>
        <source>Aktuelles Bild ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg wurde weder im Programmordner (ffmpeg/) noch im Suchpfad gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner %1 konnte nicht erstellt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg konnte nicht gestartet werden: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg endete mit dem Fehlercode %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg hat keine Einzelbilder geschrieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paintColorRedAct</source>
        <translation>Rot malen (mehr Gewicht)</translation>
    </message>
    <message>
        <source>paintColorGreenAct</source>
        <translation>Grün malen (neutral)</translation>
    </message>
    <message>
        <source>paintColorBlueAct</source>
        <translation>Blau malen (weniger Gewicht)</translation>
    </message>
    <message>
        <source>paintBrushAct</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <source>paintSoftenAct</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>paintFlatAct</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>paintStampAct</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>paintEraseAct</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>paintSizeSmallAct</source>
        <translation>Pinselgröße: klein</translation>
    </message>
    <message>
        <source>paintSizeSmallMediumAct</source>
        <translation>Pinselgröße: klein bis mittel</translation>
    </message>
    <message>
        <source>paintSizeMediumAct</source>
        <translation>Pinselgröße: mittel</translation>
    </message>
    <message>
        <source>paintSizeMediumLargeAct</source>
        <translation>Pinselgröße: mittel bis groß</translation>
    </message>
    <message>
        <source>paintSizeLargeAct</source>
        <translation>Pinselgröße: groß</translation>
    </message>
    <message>
        <source>paintFullDeGhostAct</source>
        <translation>Geisterbilder im ganzen Bild entfernen</translation>
    </message>
    <message>
        <source>painter Panorama Mode</source>
        <translation>Panorama-Modus</translation>
    </message>
    <message>
        <source>paintFullEraseAct</source>
        <translation>Alle Gewichte löschen</translation>
    </message>
    <message>
        <source>Zeichenutensilien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und durch eine automatische Geisterbildkorrektur ersetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weightmaps löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>Stil 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>Stil 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>Stil 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>Stil 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>Stil 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>Stil 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>Stil 7</translation>
    </message>
    <message>
        <source>Fontsize 1</source>
        <translation>Schriftgröße 1</translation>
    </message>
    <message>
        <source>Fontsize 2</source>
        <translation>Schriftgröße 2</translation>
    </message>
    <message>
        <source>Fontsize 3</source>
        <translation>Schriftgröße 3</translation>
    </message>
    <message>
        <source>Fontsize 4</source>
        <translation>Schriftgröße 4</translation>
    </message>
    <message>
        <source>Fontsize 5</source>
        <translation>Schriftgröße 5</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -2</source>
        <translation> - sehr dunkel</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -1</source>
        <translation> - dunkel</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 1</source>
        <translation> - hell</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 2</source>
        <translation> - sehr hell</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 1</source>
        <translation> - leicht unscharf</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 2</source>
        <translation> - unscharf</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadaten konnten nicht kopiert werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera RAW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle unterstützten Bilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radiance RGBE 32-Bit (*.hdr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open EXR 32-Bit (*.exr)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF 32-Bit (*.tif32 *.tif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable Floatmap 32-Bit (*.pfm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>Webp 8-Bit (*.webp)</source>
        <translation>WebP 8-Bit (*.webp)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PPM 16-Bit (*.ppm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg 16-Bit (*.jp2)</source>
        <translation>JPEG 2000 16-Bit (*.jp2)</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIASframes auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterbias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DARKframes auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterdark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLATframes auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterflat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LIGHTframes auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masterlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gestapeltes Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erneut speichern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Bild konnte gestapelt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieses Addon ist nicht kompatibel zu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dieses Addon benötigt mindestens die Programmversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ihre Programmversion ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon konnte nicht importiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon importiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEUSTART erforderlich:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es konnten keine importierten Addons gefunden werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erfordert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>veränderte Dateien wurden festgestellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEUSTART erforderlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktivierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deaktivierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie das Addon wirklich entfernen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon konnte nicht vollständig entfernt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Addon wurde erfolgtreich entfernt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Menu Aufruf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addon Menu Aufruf nur möglich, wenn ein Bild geladen ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie benutze die aktuelle Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forced News Title</source>
        <translation>Wichtige Neuigkeiten</translation>
    </message>
    <message>
        <source>Fenster schliessen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist keine vollständige Texturdatenbank. Die Texturen bleiben unverändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zu wenig Speicher für den VRML-Export verfügbar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für die Web-Animation ist kein berechnetes Bild vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel vergrößern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Stapelverarbeitung schließt die geladenen Bilder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master-Bilder anwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master-Bilder auf die Lightframes anwenden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 ist beschädigt: ungültiger Wert für %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Während einer Berechnung ist dieser Befehl nicht möglich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Übergabedatei %1 wurde abgelehnt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neben dem Projekt liegen Teile einer unterbrochenen Speicherung, die unverändert bleiben: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt %1 wird gerade von einem anderen Programm gespeichert. Bitte öffnen Sie es erneut, wenn das Speichern beendet ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Datenordner %1 gehört zu einer anderen Speicherung als die Projektdatei %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt wird gerade von einem anderen Programm gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 kann nicht angelegt werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 liegt an einem Namen, den das Speichern braucht, und stammt von keiner unterbrochenen Speicherung dieses Programms. Bitte verschieben oder umbenennen Sie es.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ist kein Ordner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Sperrdatei %1 kann nicht geschrieben werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht auf den Datenträger geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Projektdatei %1 fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Datenordner %1 des Projekts fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Projekt wurde nicht gespeichert: das Programm wurde beendet, während das Speichern auf ein anderes Programm wartete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Undo-Punkt %1 konnte nicht kopiert werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDROperatorDockWidget tarvo</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>DeGhostGradient Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>DeGhostGradient Vollständig</source>
        <translation>Vollständig</translation>
    </message>
    <message>
        <source>DeGhostGradient Unterer Bildbereich (intensiv)</source>
        <translation>Unterer Bildbereich (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Unterer Bildbereich (mittel)</source>
        <translation>Unterer Bildbereich (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Unterer Bildbereich (gering)</source>
        <translation>Unterer Bildbereich (gering)</translation>
    </message>
    <message>
        <source>DeGhostGradient Oberer Bildbereich (intensiv)</source>
        <translation>Oberer Bildbereich (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Oberer Bildbereich (mittel)</source>
        <translation>Oberer Bildbereich (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Oberer Bildbereich (gering)</source>
        <translation>Oberer Bildbereich (gering)</translation>
    </message>
    <message>
        <source>DeGhostGradient Linker Bildbereich (intensiv)</source>
        <translation>Linker Bildbereich (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Linker Bildbereich (mittel)</source>
        <translation>Linker Bildbereich (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Linker Bildbereich (gering)</source>
        <translation>Linker Bildbereich (gering)</translation>
    </message>
    <message>
        <source>DeGhostGradient Rechter Bildbereich (intensiv)</source>
        <translation>Rechter Bildbereich (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Rechter Bildbereich (mittel)</source>
        <translation>Rechter Bildbereich (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Rechter Bildbereich (gering)</source>
        <translation>Rechter Bildbereich (gering)</translation>
    </message>
    <message>
        <source>DeGhostGradient Zentraler Bildbereich (intensiv)</source>
        <translation>Zentraler Bildbereich (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Zentraler Bildbereich (mittel)</source>
        <translation>Zentraler Bildbereich (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Zentraler Bildbereich (gering)</source>
        <translation>Zentraler Bildbereich (gering)</translation>
    </message>
    <message>
        <source>DeGhostGradient Bildrand (intensiv)</source>
        <translation>Bildrand (intensiv)</translation>
    </message>
    <message>
        <source>DeGhostGradient Bildrand (mittel)</source>
        <translation>Bildrand (mittel)</translation>
    </message>
    <message>
        <source>DeGhostGradient Bildrand (gering)</source>
        <translation>Bildrand (gering)</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Erkennt bewegte Objekte Bereich für Bereich (lokale Median-Schwellwert-Bitmaps).</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der Bewegung in der Szene.</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Stärke der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Schärfe der Kanten der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Behandelt die Reihe als 360-Grad-Panorama.</translation>
    </message>
    <message>
        <source>Tooltip DeGhostGradientResetButton</source>
        <translation>Setzt den Verlauf der Geisterbildkorrektur zurück.</translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeGhost Gradient ComboBox</source>
        <translation>Bereich der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton%1</source>
        <translation>Bereich %1 der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>tooltip m_pDeGhostGradientLabel</source>
        <translation>Bereich, in dem Geisterbilder entfernt werden.</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Gradient Slider</source>
        <translation>Größe des Verlaufs.</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost GradientMinimum Slider</source>
        <translation>Geringste Stärke des Verlaufs.</translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur aktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatische Geisterbildkorrektur deaktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die automatische Geisterbildkorrektur aktiviert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur deaktiviert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte invertieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte invertieren checkbox</source>
        <translation>Vertauscht nah und fern in der Tiefenkarte.</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Glättung der Tiefenkarte</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Smooth Slider</source>
        <translation>Glättet die Tiefenkarte.</translation>
    </message>
    <message>
        <source>Depthmap Erode</source>
        <translation>Tiefenkarte erodieren</translation>
    </message>
    <message>
        <source>Tooltip Depthmap Erode Slider</source>
        <translation>Verkleinert die hellen Bereiche der Tiefenkarte.</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Tiefenkarte speichern button</source>
        <translation>Speichert die Tiefenkarte als Bild.</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Dynamik Slider Tooltip</source>
        <translation>Stärke der Kompression des HDR-Dynamikumfangs.</translation>
    </message>
    <message>
        <source>Hochkontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Hochkontrast Button</source>
        <translation>Tonkurve mit hohem Kontrast.</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Optimal Button</source>
        <translation>Ausgewogene Tonkurve.</translation>
    </message>
    <message>
        <source>Komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sigmoid Komprimiert Button</source>
        <translation>Tonkurve, die den Dynamikumfang komprimiert.</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik Label Tooltip</source>
        <translation>Dynamikumfang des Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip HDR Dynamik anzeige</source>
        <translation>Zeigt den Dynamikumfang des Ergebnisses.</translation>
    </message>
    <message>
        <source>Dynamik: nur im Vollbild-Modus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamik:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Dynamik Optimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser zwischenzeitlich aktiviert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Schließt ab und überträgt das Ergebnis an Lightroom.</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Schließt ab und überträgt das Ergebnis an Photoshop.</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Schließt ab und überträgt das Ergebnis an Photoshop Elements.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Bricht den Export ab.</translation>
    </message>
    <message>
        <source>HDR Preset custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>HDR Methode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRFusion Groupbox</source>
        <translation>Methode der HDR-Fusion.</translation>
    </message>
    <message>
        <source>tooltip 32-Bit HDR</source>
        <translation>Übliche 32-Bit-HDR-Fusion.</translation>
    </message>
    <message>
        <source>tooltip 64-Bit ultra HDR</source>
        <translation>64-Bit-Fusion mit dem größten Dynamikumfang.</translation>
    </message>
    <message>
        <source>Szenario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Tageslicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Landschaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: blaue Stunde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Architektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Innenraum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Nachtaufnahme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metrik: Innen &amp; Außen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRFusion Metric Combobox</source>
        <translation>Szenentyp, auf den die Fusion abgestimmt wird.</translation>
    </message>
    <message>
        <source>Diskrete Fusion (standard)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Integrale Fusion (Ultra HDR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRFusion Combobox</source>
        <translation>Fusionsmethode.</translation>
    </message>
    <message>
        <source>Fusion Sums Groupbox</source>
        <translation>Fokussummen</translation>
    </message>
    <message>
        <source>tooltip Fusion Sums Groupbox</source>
        <translation>Wie die Schärfe der Bilder summiert wird.</translation>
    </message>
    <message>
        <source>tooltip Fusion Sums Focus Squared</source>
        <translation>Summiert die Schärfe quadratisch.</translation>
    </message>
    <message>
        <source>tooltip Fusion Sums Focus Cubed</source>
        <translation>Summiert die Schärfe kubisch.</translation>
    </message>
    <message>
        <source>tooltip Fusion Sums Focus Infinity</source>
        <translation>Nimmt an jedem Punkt nur das schärfste Bild.</translation>
    </message>
    <message>
        <source>tooltip Fusion Razor Sharp</source>
        <translation>Messerscharfe Fusion ohne Überblendung.</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Voreinstellungen der HDR-Fusion.</translation>
    </message>
    <message>
        <source>tooltip HDRSmoothing Groupbox</source>
        <translation>Glättung der Fusion.</translation>
    </message>
    <message>
        <source>Schwarz-Weißpunkt Methode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR BW Groupbox</source>
        <translation>Wie Schwarz- und Weißpunkt gesetzt werden.</translation>
    </message>
    <message>
        <source>gewogener Schwarz-Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip HDR BW Checkbox</source>
        <translation>Gewichtet Schwarz- und Weißpunkt nach dem Bildinhalt.</translation>
    </message>
    <message>
        <source>Focus Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>individuell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sehr weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Fusions Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Combobox</source>
        <translation>Gespeicherte Focus-Fusions-Profile.</translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Save Button</source>
        <translation>Speichert die aktuellen Einstellungen als Profil.</translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Delete Button</source>
        <translation>Löscht das gewählte Profil.</translation>
    </message>
    <message>
        <source>Profil importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Import Button</source>
        <translation>Importiert Profile aus Dateien.</translation>
    </message>
    <message>
        <source>Profil exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Export Button</source>
        <translation>Exportiert das gewählte Profil in eine Datei.</translation>
    </message>
    <message>
        <source>Profil auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Profil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profilme benennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben Sie einen Profil-Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Profile aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist kein Profil zum Löschen aktiviert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen eines Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie das Profil &apos;%1&apos; löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importierte Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht importierte Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehlercode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil existiert bereits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopieren fehlgeschlagen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FusionProfile Import Messagetitle</source>
        <translation>Profil-Import</translation>
    </message>
    <message>
        <source>Keine Profil aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist kein Profil zum Export aktiviert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MyProfile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FusionProfile exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus-Stack MCE, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus-Stack MCE, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus-Stack MCE, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus-Stack MSE, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus-Stack MSE, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus-Stack MSE, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus-Stack RGB, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus-Stack RGB, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus-Stack RGB, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus-Stack Varianz, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus-Stack Varianz, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus-Stack Varianz, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus-Stack Pyramide MCE, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus-Stack Pyramide MCE, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus-Stack Pyramide MCE, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus-Stack Pyramide MSE, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus-Stack Pyramide MSE, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus-Stack Pyramide MSE, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPRGB scharf</source>
        <translation>Focus-Stack Pyramide RGB, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPRGB weich</source>
        <translation>Focus-Stack Pyramide RGB, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPRGB sehr weich</source>
        <translation>Focus-Stack Pyramide RGB, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPVAR scharf</source>
        <translation>Focus-Stack Pyramide Varianz, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPVAR weich</source>
        <translation>Focus-Stack Pyramide Varianz, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPVAR sehr weich</source>
        <translation>Focus-Stack Pyramide Varianz, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus-Stack linear, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus-Stack linear, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus-Stack linear, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus-Stack Luminanz, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus-Stack Luminanz, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus-Stack Luminanz, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsfrgb scharf</source>
        <translation>Focus-Stack PSF RGB, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsfrgb weich</source>
        <translation>Focus-Stack PSF RGB, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsfrgb sehr weich</source>
        <translation>Focus-Stack PSF RGB, sehr weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsflum scharf</source>
        <translation>Focus-Stack PSF Luminanz, scharf</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsflum weich</source>
        <translation>Focus-Stack PSF Luminanz, weich</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackpsflum sehr weich</source>
        <translation>Focus-Stack PSF Luminanz, sehr weich</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking MCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking MSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Varianz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid MSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Pyramid VAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Lin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking Lum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking PSF RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Stacking PSF LUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Focus Radius</source>
        <translation>Größe der Umgebung, in der die Schärfe jedes Pixels gemessen wird.</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halo-Ausgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halo-Anpassung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Halo Ausgleich</source>
        <translation>Verringert die hellen und dunklen Säume an kontrastreichen Kanten.</translation>
    </message>
    <message>
        <source>tooltip Halo Anpassung</source>
        <translation>Passt die hellen und dunklen Säume an kontrastreichen Kanten an.</translation>
    </message>
    <message>
        <source>fein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Verringert das Rauschen des zusammengesetzten Bildes.</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrastgrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Focus Kontrastgrenze</source>
        <translation>Kontrast, unter dem ein Bereich als unscharf gilt.</translation>
    </message>
    <message>
        <source>Focus Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Focus Glättung</source>
        <translation>Glättet die Übergänge zwischen den scharfen Bereichen der Belichtungen.</translation>
    </message>
    <message>
        <source>hart</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informationsdialoge immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProgressBar Nie</source>
        <translation>Fortschritt nie anzeigen</translation>
    </message>
    <message>
        <source>ProgressBar nach 1/2 Sekunden</source>
        <translation>Fortschritt nach 1/2 Sekunde anzeigen</translation>
    </message>
    <message>
        <source>ProgressBar nach 1 Sekunden</source>
        <translation>Fortschritt nach 1 Sekunde anzeigen</translation>
    </message>
    <message>
        <source>ProgressBar Immer</source>
        <translation>Fortschritt immer anzeigen</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LZW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>PNG-Kompression: schnell</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>PNG-Kompression: normal</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>PNG-Kompression: maximal</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verlustfreies Webp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bei Aktivierung automatisch volle Auflösung aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaskMode: Normal</source>
        <translation>Maskenmodus: normal</translation>
    </message>
    <message>
        <source>MaskMode: VR</source>
        <translation>Maskenmodus: VR</translation>
    </message>
    <message>
        <source>Focus-Stack-Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Stacking Algorithmen zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnungs-Engine auf Standardwerte zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VirtualDetail auf Standardwerte zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beim Speichern CropWindow anzeigen</source>
        <translation>Beim Speichern das Zuschnittfenster anzeigen</translation>
    </message>
    <message>
        <source>Beim Speichern PreviewMode Frage stellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished">3D {1?}</translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished">3D {5?}</translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished">3D {10?}</translation>
    </message>
    <message>
        <source>20</source>
        <translation type="unfinished">3D {20?}</translation>
    </message>
    <message>
        <source>50</source>
        <translation type="unfinished">3D {50?}</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statusleiste anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem Farbmodul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip BatchAutoLoad CheckBox</source>
        <translation>Der Bildbrowser öffnet den zuletzt genutzten Ordner.</translation>
    </message>
    <message>
        <source>im Bilddatenbrowser / Stapelverarbeitung &apos;Unterordner einbeziehen&apos;&apos; aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip BatchRecursive CheckBox</source>
        <translation>Durchsucht auch die Unterordner des gewählten Ordners.</translation>
    </message>
    <message>
        <source>automatisch die Datenextension hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoAddExtension CheckBox</source>
        <translation>Ergänzt Dateinamen ohne Endung um die Endung des gewählten Formats.</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English US</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Russian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupbox StatusBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortschrittsbalken:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle Prozessorkerne nutzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schnell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm tarvo</source>
        <translation>&lt;p&gt;Programm: Standardpfade, Anzeigesprache und GPU-Nutzung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>&lt;p&gt;ToolTips, Statusleiste und Fortschrittsanzeige.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;Projekte: Kompressionsstufe der Projekt- und Undo-Dateien und ob alle Prozessorkerne komprimieren.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;Undo: Speichern der Undo-Stufen in Projekten, Anzahl der behaltenen Undo-Punkte und der freie Speicherplatz, den sie lassen müssen.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;Previewgröße: Größe der Arbeitsvorschauen einer geladenen Belichtungsreihe.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung tarvo</source>
        <translation>&lt;p&gt;Berechnung: Qualität, Abtastung, Stacking, Tonemapping, Luminanzkonvertierung und Masken.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;p&gt;Speicherformate: Optionen geschriebener JPEG-, TIFF-, PNG- und WebP-Dateien.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;p&gt;Automatiken: Sicherheitsabfragen, Hinweise, automatische Undo-Punkte, Zurücksetzen und Laden in der Stapelverarbeitung.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Standardordner für Projekte</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Standardordner für Belichtungsreihen</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Standardordner für Einzelbilder</translation>
    </message>
    <message>
        <source>PATH_RESULTVIDEOS</source>
        <translation>Standardordner für Ergebnisbilder</translation>
    </message>
    <message>
        <source>PATH_PRESETS</source>
        <translation>Standardordner für Voreinstellungen</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma für Fließkomma-Bilder</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>HDR-Gamma in der Bildanzeige anwenden</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statusbar anzeigen/nicht anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip ProgressBar ComboBox</source>
        <translation>Wann das Fortschrittsfenster erscheint</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Kompressionsstufe der Projekt- und Undo-Dateien</translation>
    </message>
    <message>
        <source>Tooltip MultithreadCompressionCheckBox</source>
        <translation>Projekt- und Undo-Dateien mit allen Prozessorkernen komprimieren</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Undo-Stufen in gespeicherten Projekten ablegen</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Höchstzahl der behaltenen Undo-Punkte</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Freier Speicherplatz, den Undo-Punkte lassen müssen</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Vorschauen etwa in der Größe der Bildanzeige in Bildschirmpixeln</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Vorschauen mit halber Breite und Höhe der Bildanzeige</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Größe der Arbeitsvorschauen in Megapixeln</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Diese Einstellungen verändern jede Berechnung. Höhere Qualität und Abtastraten brauchen deutlich mehr Zeit und Speicher.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Größe der Berechnungskerne: höhere Werte beziehen eine größere Umgebung jedes Pixels ein.</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Form der Berechnungskerne, vom Stern bis zum vollen Rechteck.</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Vorschau auf Größe und Form des Kerns.</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ultra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extrem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Wie dicht die Kerne das Bild abtasten: höhere Stufen sind genauer und langsamer.</translation>
    </message>
    <message>
        <source>Stacking Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Glättung der Gewichtungskarten beim Zusammenfügen der Belichtungen.</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Exponent der Optimierung der Belichtungsreihe.</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Vorschau auf die Belichtungskurve.</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Anzahl zusätzlicher Tonemapping-Durchgänge.</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Leitet die Luminanzgewichte aus jedem Bild ab.</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Verfeinert die Luminanz Pixel für Pixel; dauert länger.</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SDTV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDTV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Anteile von Rot, Grün und Blau an der Luminanz.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Anteil von Rot an der Luminanz.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Anteil von Grün an der Luminanz.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Anteil von Blau an der Luminanz.</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Farbkreis.</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>Der Farbkreis, mit den aktuellen Gewichten in Grau umgerechnet.</translation>
    </message>
    <message>
        <source>Bereichsschutz und Masken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modus:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip m_pVRMaskComboBox</source>
        <translation>Wie die Maskenoperatoren Bereiche schützen.</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Achtung: Abtaststufe 5 dauert sehr lange und braucht viel Speicher.</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Achtung: Abtaststufe 6 dauert extrem lange und braucht sehr viel Speicher.</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>Qualität geschriebener JPEG-Dateien: höhere Werte ergeben größere Dateien mit weniger Artefakten.</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Schreibt optimierte Huffman-Tabellen: etwas kleinere JPEG-Dateien bei gleicher Qualität.</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Schreibt progressive JPEG-Dateien, die sich beim Laden stufenweise aufbauen.</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Kompression geschriebener TIFF-Dateien. Alle Verfahren sind verlustfrei.</translation>
    </message>
    <message>
        <source>Png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Kompression geschriebener PNG-Dateien. Alle Stufen sind verlustfrei; stärkere Kompression dauert länger.</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Schreibt PNG-Dateien im Zeilensprungverfahren, die sich beim Laden stufenweise aufbauen.</translation>
    </message>
    <message>
        <source>Webp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip webp qualitaet</source>
        <translation>Qualität geschriebener WebP-Dateien: höhere Werte ergeben größere Dateien mit weniger Artefakten.</translation>
    </message>
    <message>
        <source>Tooltip Verlustfreies Webp</source>
        <translation>Schreibt verlustfreie WebP-Dateien; der Qualitätsregler wird dann nicht verwendet.</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Dateiformat des an ein anderes Programm übergebenen Bildes.</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Die übergebene Datei wird neben den Quellbildern gespeichert, benannt mit Prefix und Suffix.</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Text vor dem Dateinamen.</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Text hinter dem Dateinamen.</translation>
    </message>
    <message>
        <source>Suffix Extend on FileExist</source>
        <translation>Existiert die Datei bereits, erhält der Name einen Zeitstempel.</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung kann nicht umbenannt werden</source>
        <translation>Dieser Eintrag behält seinen Namen.</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung umbenennen</source>
        <translation>Externe Anwendung umbenennen.</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Programm, das das Ergebnisbild öffnet.</translation>
    </message>
    <message>
        <source>Pfade exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip m_pExportExternalPathes</source>
        <translation>Speichert die zwölf Programmpfade und Namen in eine .pth-Datei.</translation>
    </message>
    <message>
        <source>Pfade importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip m_pImportExternalPathes</source>
        <translation>Lädt Programmpfade und Namen aus einer .pth-Datei.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unzulässiger Export exe Pfad gefunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportfeld umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben Sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Path Export Filename</source>
        <translation>Meine Programmpfade</translation>
    </message>
    <message>
        <source>Pfad-Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Pfad-Datei konnte nicht geschrieben werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfad-Einstellungen importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist keine lesbare Pfad-Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei enthält keine Pfade externer Programme.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Pfade nennen kein ausführbares Programm und werden nicht übernommen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diese Programmpfade übernehmen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Was nach dem Laden einer Serie angezeigt wird: das gestapelte Bild oder das Post-Processing.</translation>
    </message>
    <message>
        <source>Focus-Stacking Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Focus-Stacking Algorithmen</source>
        <translation>Ein neues Projekt setzt die Focus-Stacking-Algorithmen und ihre Einstellungen auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>Post-Processing Automatik Groupbox</source>
        <translation>Post-Processing</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Schaltet den Optimierungs-Assistenten beim Programmstart ein.</translation>
    </message>
    <message>
        <source>tooltip Körnungs-Engine zurücksetzen</source>
        <translation>Ein neues Projekt setzt die Körnungs-Engine auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail zurücksetzen</source>
        <translation>Ein neues Projekt setzt VirtualDetail auf die Standardwerte zurück.</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Fragt nach, bevor Einstellungen, Profile oder Undo-Punkte gelöscht oder zurückgesetzt werden. Nach ungespeicherten Projekten wird immer gefragt.</translation>
    </message>
    <message>
        <source>Tooltip Informationsdialoge CheckBox</source>
        <translation>Zeigt Hinweise, die erklären, was das Programm gerade getan hat.</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Setzt einen Undo-Punkt, bevor die RAW-Entwicklung öffnet.</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Setzt einen Undo-Punkt, wenn der Gewichtungs-Painter ein- oder ausgeschaltet wird.</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Setzt einen Undo-Punkt, bevor die Sensorfehlerkorrektur öffnet.</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Setzt einen Undo-Punkt, bevor das selektive Zeichnen öffnet.</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoColorModule CheckBox</source>
        <translation>Setzt einen Undo-Punkt, bevor das Farbmodul öffnet.</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Bilder, die andere Programme übergeben oder die auf das Fenster gezogen werden, durchlaufen die Bildvorbereitung.</translation>
    </message>
    <message>
        <source>Bildspeicherung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImagePreviewModeCheckBox CheckBox</source>
        <translation>Speichern im Vorschaumodus berechnet ohne Nachfrage die volle Auflösung. Ausgeschaltet fragt das Programm zuerst.</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
        <translation>Zeigt vor dem Speichern eines Bildes das Zuschneidefenster.</translation>
    </message>
    <message>
        <source>Point of Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AutoPOIFullsize CheckBox</source>
        <translation>Das Einschalten des Point of Interest verlässt den Vorschaumodus und berechnet die volle Auflösung.</translation>
    </message>
    <message>
        <source>Bilddatenbrowser / Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherverwaltung:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder automatisch verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildanzahl automatisch reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In voller Größe einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip BatchMemoryHandling ComboBox</source>
        <translation>Was die Stapelverarbeitung tut, wenn eine Serie nicht in den Speicher passt.</translation>
    </message>
    <message>
        <source>Video Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video-Einstellungen mit neuem Video zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip VideoSettingsReset CheckBox</source>
        <translation>Ein neues Video beginnt mit den Standard-Videoeinstellungen.</translation>
    </message>
    <message>
        <source>Video Timline reduced</source>
        <translation>Reduzierte Video-Zeitleiste</translation>
    </message>
    <message>
        <source>Tooltip TimelineReduced CheckBox</source>
        <translation>Zeigt eine reduzierte Video-Zeitleiste.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Anzeige</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Setzt die Ansicht des Panoramas zurück.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Kehrt die senkrechte Mausrichtung um.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Kehrt die waagerechte Mausrichtung um.</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Dreht das Panorama automatisch.</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Schließt den Panorama-Viewer.</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>Pipette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Wählt eine Position im Bild.</translation>
    </message>
    <message>
        <source>eSplGradation custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Überbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Unterbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Expandieren</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Stark komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Überexpandieren</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Helles Licht</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Tiefer Schatten</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Kunstwerk</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Flach</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extreme</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Konstant niedrig</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Extreme abschneiden</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Lichter &amp; Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>tooltip SplineToClipboard</source>
        <translation>Kopiert die Kurve in die Zwischenablage.</translation>
    </message>
    <message>
        <source>tooltip SplineFromClipboard</source>
        <translation>Fügt die Kurve aus der Zwischenablage ein.</translation>
    </message>
    <message>
        <source>tooltip Decrease Button</source>
        <translation>Senkt die Kurve ab.</translation>
    </message>
    <message>
        <source>tooltip Increase Button</source>
        <translation>Hebt die Kurve an.</translation>
    </message>
    <message>
        <source>tooltip HorMirror Button</source>
        <translation>Spiegelt die Kurve waagerecht.</translation>
    </message>
    <message>
        <source>tooltip VerMirror Button</source>
        <translation>Spiegelt die Kurve senkrecht.</translation>
    </message>
    <message>
        <source>tooltip SaveSpline</source>
        <translation>Speichert die Kurve in eine Datei.</translation>
    </message>
    <message>
        <source>tooltip LoadSpline</source>
        <translation>Lädt eine Kurve aus einer Datei.</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>Alle Filter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Kantenfilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometriefilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Belichtungsfilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Farbfilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Glättungsfilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Künstlerische Filter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterMaskAct</source>
        <translation>Maskenfilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterAIAct</source>
        <translation>AI-Filter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>Panoramafilter anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>Alle Filter ausblenden</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>HDRPostProcessingDockWidget tarvo</source>
        <translation>Post-Processing</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>Echtzeit-Animation</translation>
    </message>
    <message>
        <source>tooltip Natural Grain Engine</source>
        <translation>Natürliche Körnung: fügt Filmkorn hinzu, das dem Bild folgt.</translation>
    </message>
    <message>
        <source>GrainQuality 1 - körnig</source>
        <translation>Kornqualität 1 - körnig</translation>
    </message>
    <message>
        <source>GrainQuality 2 - ausgewogen</source>
        <translation>Kornqualität 2 - ausgewogen</translation>
    </message>
    <message>
        <source>GrainQuality 3 - fein</source>
        <translation>Kornqualität 3 - fein</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Reset</source>
        <translation>Setzt das natürliche Filmkorn zurück.</translation>
    </message>
    <message>
        <source>Natürliches Filmkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain</source>
        <translation>Schaltet das natürliche Filmkorn ein oder aus.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Random</source>
        <translation>Erzeugt ein neues zufälliges Kornmuster.</translation>
    </message>
    <message>
        <source>Tooltip GrainAnalogProtect Combobox</source>
        <translation>Vor dem Korn geschützte Bildbereiche.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Formbutton</source>
        <translation>Form des Korns.</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wirkungsbereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton vollständig</source>
        <translation>Korn im ganzen Bild.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter</source>
        <translation>Korn in den Lichtern.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton schatten</source>
        <translation>Korn in den Schatten.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter+schatten</source>
        <translation>Korn in Lichtern und Schatten.</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain Reset</source>
        <translation>Setzt das fraktale Filmkorn zurück.</translation>
    </message>
    <message>
        <source>Fraktales Filmkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain</source>
        <translation>Schaltet das fraktale Filmkorn ein oder aus.</translation>
    </message>
    <message>
        <source>Tooltip GrainFraktalProtect Combobox</source>
        <translation>Vor dem fraktalen Korn geschützte Bildbereiche.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Setzt den Farbfilter zurück.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Setzt den Filmtyp zurück.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Ahmt das Aussehen eines Fotofilms nach.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Wendet den Filmtyp vor den anderen Filtern an.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Wendet den Filmtyp nach den anderen Filtern an.</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tönt Schatten, Mitteltöne und Lichter getrennt.</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Setzt die Farbtonungen zurück.</translation>
    </message>
    <message>
        <source>ColorTones: Bereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip ColorTonesProtect Combobox</source>
        <translation>Vor den Farbtonungen geschützte Bildbereiche.</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual Detail aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natürliches Korn aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fraktales Korn aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Peaking aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360 Grad Panorama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masken Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 0 aktivieren</source>
        <translation>Aktiviert die Tonemapper der Priorität 0.</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 3 (AI) aktivieren</source>
        <translation>Aktiviert die AI-Tonemapper (Priorität 3).</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 1 aktivieren</source>
        <translation>Aktiviert die Tonemapper der Priorität 1.</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 2 aktivieren</source>
        <translation>Aktiviert die Tonemapper der Priorität 2.</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 0 aktivieren</source>
        <translation>Aktiviert die Filter der Priorität 0.</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 1 aktivieren</source>
        <translation>Aktiviert die Filter der Priorität 1.</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 2 aktivieren</source>
        <translation>Aktiviert die Filter der Priorität 2.</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 3 aktivieren</source>
        <translation>Aktiviert die Filter der Priorität 3.</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus Peaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich kühl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: Farbenfroh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key Farbenfroh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimizer: Bereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Blendmode Addieren</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Blendmode begrenzt Addieren</source>
        <translation>Begrenzt addieren</translation>
    </message>
    <message>
        <source>Blendmode Differenz Addieren</source>
        <translation>Differenz addieren</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Doppelte Stärke</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euklidisch</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Invers addieren</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negativ multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflektieren</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Farbe expandieren</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Farbe komprimieren</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Harte Mischung</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratische Division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Blendmode tiefe Schatten</source>
        <translation>Tiefe Schatten</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Schatten dominieren</translation>
    </message>
    <message>
        <source>Blendmode Schatten/Midtone dominieren</source>
        <translation>Schatten/Mitteltöne dominieren</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Mitteltöne dominieren</translation>
    </message>
    <message>
        <source>Blendmode Midtone/Lichter dominieren</source>
        <translation>Mitteltöne/Lichter dominieren</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Lichter dominieren</translation>
    </message>
    <message>
        <source>Blendmode helle Lichter</source>
        <translation>Helle Lichter</translation>
    </message>
    <message>
        <source>Blendmode tiefe Schatten schuetzen</source>
        <translation>Tiefe Schatten schützen</translation>
    </message>
    <message>
        <source>Blendmode Schatten schuetzen</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>Blendmode Mitteltoene schuetzen</source>
        <translation>Mitteltöne schützen</translation>
    </message>
    <message>
        <source>Blendmode Lichter schuetzen</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>Blendmode helle Lichter schuetzen</source>
        <translation>Helle Lichter schützen</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Graustufen dominieren</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Farben dominieren</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Blaukanal</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>Kein Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>Kein Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>Kein Blaukanal</translation>
    </message>
    <message>
        <source>Blendmode Rot-Blau Differenz tauschen</source>
        <translation>Rot-Blau-Differenz tauschen</translation>
    </message>
    <message>
        <source>Blendmode Rot-Gruen Differenz tauschen</source>
        <translation>Rot-Grün-Differenz tauschen</translation>
    </message>
    <message>
        <source>Blendmode Gruen-Blau Differenz tauschen</source>
        <translation>Grün-Blau-Differenz tauschen</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbton</source>
        <translation>HSV Farbton</translation>
    </message>
    <message>
        <source>Blendmode HSV Sättigung</source>
        <translation>HSV Sättigung</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbe</source>
        <translation>HSV Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSV Luminanz</source>
        <translation>HSV Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Geometrisch</source>
        <translation>HSV geometrisch</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Luminanz</source>
        <translation>HSV minimale Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Luminanz</source>
        <translation>HSV maximale Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Farbe</source>
        <translation>HSV minimale Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Farbe</source>
        <translation>HSV maximale Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbton</source>
        <translation>HSL Farbton</translation>
    </message>
    <message>
        <source>Blendmode HSL Sättigung</source>
        <translation>HSL Sättigung</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbe</source>
        <translation>HSL Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Luminanz</source>
        <translation>HSL Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Geometrisch</source>
        <translation>HSL geometrisch</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Luminanz</source>
        <translation>HSL minimale Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Luminanz</source>
        <translation>HSL maximale Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Farbe</source>
        <translation>HSL minimale Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Farbe</source>
        <translation>HSL maximale Farbe</translation>
    </message>
    <message>
        <source>Blendmode Neutralgrau erhalten</source>
        <translation>Neutralgrau erhalten</translation>
    </message>
    <message>
        <source>Blendmode Luminanzdifferenz begrenzen</source>
        <translation>Luminanzdifferenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Sättigungsdifferenz begrenzen</source>
        <translation>Sättigungsdifferenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode RGB Differenz begrenzen</source>
        <translation>RGB-Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Rot Differenz begrenzen</source>
        <translation>Rot-Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Grün Differenz begrenzen</source>
        <translation>Grün-Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Blau Differenz begrenzen</source>
        <translation>Blau-Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Warme Töne schützen</source>
        <translation>Warme Töne schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur warme Töne</source>
        <translation>Nur warme Töne</translation>
    </message>
    <message>
        <source>Blendmode Kühle Töne schützen</source>
        <translation>Kühle Töne schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur Kühle Töne</source>
        <translation>Nur kühle Töne</translation>
    </message>
    <message>
        <source>Blendmode Organisches Grün schützen</source>
        <translation>Organisches Grün schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur Organisches Grün</source>
        <translation>Nur organisches Grün</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Wählt, wie der Filter mit dem Bild gemischt wird.</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Stärke des Ebeneneffekts des Filters.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Öffnet den Geometrie-Painter: zeichnet die Formen, in denen der Filter wirkt.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Kopiert die Geometrie des Filters.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Fügt eine kopierte Geometrie ein.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPreset Select</source>
        <translation>Wählt eine Geometrie-Vorgabe.</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Entfernt die Geometrie des Filters.</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Wählt eine Textur.</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Aktualisiert die Vorschau, während der Regler bewegt wird.</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: None</source>
        <translation>Kein Hautschutz</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne leicht schützen</source>
        <translation>Hauttöne leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne schützen</source>
        <translation>Hauttöne schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne intensiv schützen</source>
        <translation>Hauttöne intensiv schützen</translation>
    </message>
    <message>
        <source>Point of Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Point of Interest</source>
        <translation>Markiert den wichtigsten Teil des Bildes.</translation>
    </message>
    <message>
        <source>Point of Interest aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RadarWindow Button</source>
        <translation>Lupenfenster</translation>
    </message>
    <message>
        <source>Tooltip RadarWindow Button</source>
        <translation>Öffnet die Lupe in einem eigenen Fenster.</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Zeigt einen vergrößerten Bildausschnitt.</translation>
    </message>
    <message>
        <source>Vergleichsansicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Button</source>
        <translation>Markiert die scharfen Kanten des Bildes.</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking Reset</source>
        <translation>Setzt das Focus-Peaking zurück.</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Histogramm Label</source>
        <translation>Verteilung der Schärfe im Bild.</translation>
    </message>
    <message>
        <source>Profil auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Kein Strukturtyp.</translation>
    </message>
    <message>
        <source>leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Struktur für Landschaften.</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>andere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Struktur für Altstädte.</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Struktur für Strände.</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Struktur für Blumen.</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Struktur für Wälder.</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Struktur für Wüsten.</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Struktur für Schneeberge.</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Struktur nach Schärfe.</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Struktur nach Helligkeit.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Struktur nach Farbe.</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Licht eines hellen Tages.</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Licht in der Dämmerung.</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Licht bei Nacht.</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0%</source>
        <translation type="unfinished">3D {0%?}</translation>
    </message>
    <message>
        <source>100%</source>
        <translation type="unfinished">3D {100%?}</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>globale Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Deckkraft verändert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Schließt die Bearbeitung ab.</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Zeigt alle Einstellungen für Experten.</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Öffnet das Korrekturfenster.</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Schaltet die Schablone ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Optimizer an/aus</source>
        <translation>Schaltet den Optimierer der lokalen Anpassungen ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Öffnen</source>
        <translation>Öffnet die lokalen Anpassungen.</translation>
    </message>
    <message>
        <source>Lokale Anpassungen öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip SelectivePainter an/aus</source>
        <translation>Schaltet die lokalen Anpassungen ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip ColorModule Öffnen</source>
        <translation>Öffnet das Farbmodul.</translation>
    </message>
    <message>
        <source>ColorModule öffnen</source>
        <translation>Farbmodul öffnen</translation>
    </message>
    <message>
        <source>tooltip ColorModule an/aus</source>
        <translation>Schaltet das Farbmodul ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferFusion Button</source>
        <translation>Übergibt das Fusionsergebnis an die lokalen Anpassungen.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferImage Button</source>
        <translation>Übergibt das Bild an die lokalen Anpassungen.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferMask Button</source>
        <translation>Übergibt die Maske an die lokalen Anpassungen.</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Reset</source>
        <translation>Setzt das Umgebungslicht zurück.</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Combobox</source>
        <translation>Wie das Umgebungslicht angewendet wird.</translation>
    </message>
    <message>
        <source>Ambient Light: Inaktiv</source>
        <translation>Umgebungslicht: inaktiv</translation>
    </message>
    <message>
        <source>Ambient Light: Layer Homogen</source>
        <translation>Umgebungslicht: Ebene homogen</translation>
    </message>
    <message>
        <source>Ambient Light: Layer Konturiert</source>
        <translation>Umgebungslicht: Ebene konturiert</translation>
    </message>
    <message>
        <source>Ambient Light: Homogen</source>
        <translation>Umgebungslicht: homogen</translation>
    </message>
    <message>
        <source>Ambient Light: Konturiert</source>
        <translation>Umgebungslicht: konturiert</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Active</source>
        <translation>Schaltet das Umgebungslicht ein oder aus.</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung</source>
        <translation>Umgebungslicht aktivieren</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung Text</source>
        <translation>Das Umgebungslicht passt die lokalen Anpassungen an das Licht der Szene an.</translation>
    </message>
    <message>
        <source>copy2original</source>
        <translation>Auf Original kopieren</translation>
    </message>
    <message>
        <source>Tooltip CopyToOriginalButton</source>
        <translation>Kopiert das Ergebnis auf das Originalbild.</translation>
    </message>
    <message>
        <source>combinedRAWSelectiveStencil Info RAW Message Text</source>
        <translation>RAW-Anpassungen werden zusammen mit den anderen Korrekturen angewendet.</translation>
    </message>
    <message>
        <source>combinedRAWSelectiveStencil Info SelectivePainter Message Text</source>
        <translation>Lokale Anpassungen werden zusammen mit den anderen Korrekturen angewendet.</translation>
    </message>
    <message>
        <source>combinedRAWSelectiveStencil Info StencilPainter Message Text</source>
        <translation>Die Schablone wird zusammen mit den anderen Korrekturen angewendet.</translation>
    </message>
    <message>
        <source>combinedRAWSelectiveStencil Info Message Box Title</source>
        <translation>Kombinierte Korrekturen</translation>
    </message>
    <message>
        <source>Virtual Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Area</source>
        <translation>Fügt dem Bild feine Detailtexturen hinzu.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail Reset</source>
        <translation>Setzt Virtual Detail zurück.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail ComboBox</source>
        <translation>Art der Detailtextur.</translation>
    </message>
    <message>
        <source>Tooltip VD Material Button</source>
        <translation>Wählt das Material des Details.</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VD: Bereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip VirtualDetailProtect Combobox</source>
        <translation>Vor Virtual Detail geschützte Bildbereiche.</translation>
    </message>
    <message>
        <source>VD: Farbtone maskieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>intelligenter Farbraum (SCA)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip intelligenter Farbraum (SCA) Groupbox</source>
        <translation>Passt den Farbraum an den Bildinhalt an.</translation>
    </message>
    <message>
        <source>Tooltip SCA ComboBox</source>
        <translation>Art der Farbraumanpassung.</translation>
    </message>
    <message>
        <source>tooltip SCA anzeigen an/aus</source>
        <translation>Zeigt die Wirkung von SCA.</translation>
    </message>
    <message>
        <source>Web-Animationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Web-Animationen</source>
        <translation>Erzeugt Animationen des Bildes für das Web.</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Title</source>
        <translation>Titel der Animation.</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Autor</source>
        <translation>Autor der Animation.</translation>
    </message>
    <message>
        <source>Animation konfigurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Details</source>
        <translation>Details der Animation.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Details Reset</source>
        <translation>Setzt die Details der Animation zurück.</translation>
    </message>
    <message>
        <source>Bilder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Images</source>
        <translation>Anzahl der Einzelbilder der Animation.</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Breite</source>
        <translation>Breite der Animation.</translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip WebAnim Focus aus</source>
        <translation>Keine Fokusbewegung.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Focus LR</source>
        <translation>Der Fokus bewegt sich nach links und rechts.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Focus UD</source>
        <translation>Der Fokus bewegt sich nach oben und unten.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Focus Tiefe</source>
        <translation>Der Fokus bewegt sich in die Tiefe.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Light aus</source>
        <translation>Keine Lichtbewegung.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Light LR</source>
        <translation>Das Licht bewegt sich nach links und rechts.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Light UD</source>
        <translation>Das Licht bewegt sich nach oben und unten.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Light Tiefe</source>
        <translation>Das Licht bewegt sich in die Tiefe.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Light Schatten</source>
        <translation>Licht mit Schatten.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim 3D aus</source>
        <translation>Keine 3D-Bewegung.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim 3D Xachse</source>
        <translation>Dreht um die X-Achse.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim 3D Yachse</source>
        <translation>Dreht um die Y-Achse.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim 3D Zachse</source>
        <translation>Dreht um die Z-Achse.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim 3D Perspektive</source>
        <translation>Ändert die Perspektive.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Anaglyph rot-cyan</source>
        <translation>Anaglyphe Rot-Cyan.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Anaglyph rot-blau</source>
        <translation>Anaglyphe Rot-Blau.</translation>
    </message>
    <message>
        <source>Tooltip WebAnim Anaglyph rot-grün</source>
        <translation>Anaglyphe Rot-Grün.</translation>
    </message>
    <message>
        <source>Tooltip Webanim 3D Type</source>
        <translation>Art des 3D-Modells.</translation>
    </message>
    <message>
        <source>Oberfläche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aus einem Block geschnitten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dupliziert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beleuchtete Oberfläche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beleuchtet aus einem Block geschnitten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beleuchtet Dupliziert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpg-Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Jpg-Qualität</source>
        <translation>Qualität der JPEG-Einzelbilder.</translation>
    </message>
    <message>
        <source>Web-Animation speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Web-Animation speichern</source>
        <translation>Speichert die Web-Animation.</translation>
    </message>
    <message>
        <source>tooltip Video speichern</source>
        <translation>Speichert die Animation als Video.</translation>
    </message>
    <message>
        <source>VRML Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VRML Export</source>
        <translation>Exportiert das Bild als 3D-Modell.</translation>
    </message>
    <message>
        <source>Tooltip VRML 3D Type</source>
        <translation>Art des VRML-Modells.</translation>
    </message>
    <message>
        <source>Vrml-Typ Oberfläche</source>
        <translation>VRML-Typ: Oberfläche</translation>
    </message>
    <message>
        <source>Vrml-Typ Skulptur</source>
        <translation>VRML-Typ: Skulptur</translation>
    </message>
    <message>
        <source>Vrml-Typ solide Skulptur</source>
        <translation>VRML-Typ: solide Skulptur</translation>
    </message>
    <message>
        <source>Tooltip Vrml Reset</source>
        <translation>Setzt die VRML-Einstellungen zurück.</translation>
    </message>
    <message>
        <source> cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip VRML Breite</source>
        <translation>Breite des Modells.</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip VRML Höhe</source>
        <translation>Höhe des Modells.</translation>
    </message>
    <message>
        <source>Wände:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip VRML Thickness</source>
        <translation>Wandstärke des Modells.</translation>
    </message>
    <message>
        <source>VRML Kantenschutz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Vrml Kantenschutz aktivieren</source>
        <translation>Schützt die Kanten des Modells.</translation>
    </message>
    <message>
        <source>tooltip Vrml-Qualität</source>
        <translation>Qualität des Modells.</translation>
    </message>
    <message>
        <source>VRML-Datei (.wrl) speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VRML speichern</source>
        <translation>Speichert das Modell als VRML-Datei.</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Erkennt die Strukturen des Bildes und behandelt jede Art getrennt.</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Zeigt die erkannten Strukturen.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Setzt alle Strukturwerte auf null.</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Setzt alle Strukturwerte auf voll.</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Lichtwirkung des Tonemappings.</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Schützt feine Details vor dem Tonemapping.</translation>
    </message>
    <message>
        <source>tooltip PP Intensität Slider</source>
        <translation>Gesamtstärke des Post-Processings.</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Behandelt das Bild als 360-Grad-Panorama.</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Zeigt den Radius des Filters.</translation>
    </message>
    <message>
        <source>VD Preset: Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Gering</source>
        <translation>Landschaft - gering</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Stark</source>
        <translation>Landschaft - stark</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Intensiv</source>
        <translation>Landschaft - intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Berge</source>
        <translation>Landschaft - Berge</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Blumen</source>
        <translation>Landschaft - Blumen</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Tropisch</source>
        <translation>Landschaft - tropisch</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Gering</source>
        <translation>Architektur - gering</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Stark</source>
        <translation>Architektur - stark</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Intensiv</source>
        <translation>Architektur - intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Beton</source>
        <translation>Architektur - vorwiegend Beton</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Holz</source>
        <translation>Architektur - vorwiegend Holz</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Gering</source>
        <translation>Porträt - gering</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Stark</source>
        <translation>Porträt - stark</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Intensiv</source>
        <translation>Porträt - intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Haustiere</source>
        <translation>Porträt - Haustiere</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Wildtiere</source>
        <translation>Porträt - Wildtiere</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Gering</source>
        <translation>Technik - gering</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Stark</source>
        <translation>Technik - stark</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Intensiv</source>
        <translation>Technik - intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Gering</source>
        <translation>Dokumente - gering</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Stark</source>
        <translation>Dokumente - stark</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Intensiv</source>
        <translation>Dokumente - intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - vergilbtes Papier</source>
        <translation>Dokumente - vergilbtes Papier</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - altes Dokument</source>
        <translation>Dokumente - altes Dokument</translation>
    </message>
    <message>
        <source>VD Type01 Portrait</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>VD Type02 Landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>VD Type03 Technic</source>
        <translation>Technik</translation>
    </message>
    <message>
        <source>VD Type04 Animal</source>
        <translation>Tier</translation>
    </message>
    <message>
        <source>VD Type05 Architecture</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>VD Type06 Flower</source>
        <translation>Blume</translation>
    </message>
    <message>
        <source>VD Type07 Mountain</source>
        <translation>Berg</translation>
    </message>
    <message>
        <source>VD Type08 Dokument</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inaktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildmittelwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supersampling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supersampling Konturenschutz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitteltoene</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Schließt ab und überträgt das Ergebnis an Lightroom.</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Schließt ab und überträgt das Ergebnis an Photoshop.</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Schließt ab und überträgt das Ergebnis an Photoshop Elements.</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Bricht den Export ab.</translation>
    </message>
    <message>
        <source>tooltip Tarvo Algorithmen</source>
        <translation>Die Fusionsverfahren des Operator-Docks: hier wählen Sie das Verfahren der Fusion.</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Zeigt, welche Sonderfunktionen des Finalisierens gerade auf das Bild wirken.</translation>
    </message>
    <message>
        <source>tooltip Tonemapping groupBox</source>
        <translation>Die Tonemapping-Verfahren: ein Doppelklick fügt eines den gewählten Filtern hinzu.</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Filter groupBox</source>
        <translation>Die Post-Processing Filter: ein Doppelklick fügt einen den gewählten Filtern hinzu.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter</source>
        <translation>Lokale Anpassungen: Korrekturen gezielt auf Bildbereiche malen.</translation>
    </message>
    <message>
        <source>tooltip ColorModule</source>
        <translation>Das Farbmodul: passt die Farben des Bildes in einem eigenen Fenster an.</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Entfernt Kratzer und Sensorflecken aus dem Bild.</translation>
    </message>
    <message>
        <source>tooltip Focus-Peaking Area</source>
        <translation>Focus-Peaking: markiert die scharfen Kanten des Bildes.</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Die gewählten Filter, angewendet von oben nach unten.</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent</source>
        <translation>Der Optimierungs-Assistent: verbessert Rauschen, Tonwerte, Kontrast, Farben und Schärfe automatisch.</translation>
    </message>
    <message>
        <source>ShProt: nur Hauttöne zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: nur blauen Himmel zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: nur organisches Grün zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: 25% Glatte B. minimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: 50% Glatte B. minimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: 75% Glatte B. minimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche minimal schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Details leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Details schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Details stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Farben leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Farben schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Farben intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Grautöne leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Grautöne schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Grautöne intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Tiefe Schatten schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Schatten schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Mitteltöne schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Lichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Spitzlichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Schatten + Lichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Tiefe Schatten zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Schatten zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Mitteltöne zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Lichter zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Spitzlichter zulassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Zentrum leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Zentrum schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Zentrum intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: ZentrumQ leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: ZentrumQ schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: ZentrumQ intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Randbereiche leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Randbereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Randbereiche intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: RandbereicheQ leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: RandbereicheQ schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: RandbereicheQ intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand intensiv schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben leicht schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben stark schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip PP Effekt Suchfilter</source>
        <translation>Sucht die Post-Processing-Filter nach ihrem Namen (Groß- und Kleinschreibung zählt nicht).</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Radar</source>
        <translation>Lupe ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar PointOfInterest</source>
        <translation>Bildpunkt von Interesse ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar SuperSampling</source>
        <translation>Super-Sampling ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar HDRProfile</source>
        <translation>HDR-Profil ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar HDRAlgorithm</source>
        <translation>HDR-Algorithmus ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar SuperResolution</source>
        <translation>Super-Resolution ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar ExpertInfo</source>
        <translation>Informations-Assistent ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar SCA</source>
        <translation>Intelligenten Farbraum ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Denoise</source>
        <translation>Rauschminderung ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Tonemappinglist</source>
        <translation>Tonemapping-Liste ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar GreyConversion</source>
        <translation>Grauwandlung ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Filmtypes</source>
        <translation>Filmtypen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar MultipleTonemapping</source>
        <translation>Mehrfach-Tonemapping ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Structure</source>
        <translation>Struktur-Assistent ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Documents</source>
        <translation>Dokumentfunktionen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Emotion</source>
        <translation>Stimmungsfunktionen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Weather</source>
        <translation>Wetterfunktionen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Underwater</source>
        <translation>Unterwasserfunktionen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Sharpen</source>
        <translation>Schärfen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar XColor</source>
        <translation>X Color ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Optimizer</source>
        <translation>Optimierungs-Assistent ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar ColorTones</source>
        <translation>Farbtonungen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar VirtualDetail</source>
        <translation>Virtual Detail ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar Grain</source>
        <translation>Filmkorn ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar SelectivePainter</source>
        <translation>Lokale Anpassungen ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar ColorModule</source>
        <translation>Farbmodul ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar LUT</source>
        <translation>3D LUT ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar NeuralNetwork</source>
        <translation>Neuronales Netz ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar StencilPainter</source>
        <translation>Retusche ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar FocusPeaking</source>
        <translation>Focus Peaking ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar MeasureModule</source>
        <translation>Messmodul ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar WebAnim</source>
        <translation>Web-Animation ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar VRML</source>
        <translation>VRML-Export ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar EffectList</source>
        <translation>Liste der Post-Processing-Filter ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar ChoosenEffects</source>
        <translation>Gewählte Filter ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar EffectParams</source>
        <translation>Parameter des gewählten Filters ein- oder ausblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar AllOn</source>
        <translation>Alle Gruppen einblenden.</translation>
    </message>
    <message>
        <source>tooltip PPToolbar AllOff</source>
        <translation>Alle Gruppen ausblenden.</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Vergleicht alle Optimierungstypen nebeneinander.</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Der Stil der automatischen Optimierung.</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Löscht die gelernten Trends.</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Schaltet alle fünf Optimierungen ein.</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Schaltet alle fünf Optimierungen ab.</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Deckkraft der gesamten Optimierung.</translation>
    </message>
    <message>
        <source>Tooltip OptimizeProtect Combobox</source>
        <translation>Bildbereiche, die die Optimierung ausspart.</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Automatische Entrauschung.</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Schwächere oder stärkere Entrauschung als die automatische.</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Automatischer Tonwert.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Dunkler oder heller als der automatische Tonwert.</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Automatische Klarheit.</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Weniger oder mehr Klarheit als die automatische.</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Automatische Farbdynamik.</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Weniger oder mehr Farbdynamik als die automatische.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Automatisches Schärfen.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Weniger oder mehr Schärfe als die automatische.</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Stärke der Struktur in dieser Art von Bereich.</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Glättet die Grenzen der erkannten Bereiche.</translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Grey Slider</source>
        <translation>Virtual Detail in neutralen Grautönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Red Slider</source>
        <translation>Virtual Detail in Rottönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Yellow Slider</source>
        <translation>Virtual Detail in Gelbtönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Green Slider</source>
        <translation>Virtual Detail in Grüntönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Cyan Slider</source>
        <translation>Virtual Detail in Cyantönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Blue Slider</source>
        <translation>Virtual Detail in Blautönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Purple Slider</source>
        <translation>Virtual Detail in Violetttönen.</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Strength Slider</source>
        <translation>Stärke des Virtual Detail.</translation>
    </message>
    <message>
        <source>Tooltip GrainQuality ComboBox</source>
        <translation>Qualität des Korns: grob, ausgewogen oder fein.</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip GrainSpace RGB</source>
        <translation>Fügt das Korn den Rot-, Grün- und Blaukanälen hinzu.</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSV</source>
        <translation>Fügt das Korn dem Helligkeitswert hinzu (HSV).</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSL</source>
        <translation>Fügt das Korn der Helligkeit hinzu (HSL).</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Iso Slider</source>
        <translation>Filmempfindlichkeit: höhere Werte ergeben stärkeres Korn.</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Size Slider</source>
        <translation>Größe des Korns.</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iso Slider</source>
        <translation>Filmempfindlichkeit des fraktalen Korns.</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iteration Slider</source>
        <translation>Qualität des fraktalen Korns.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Kein Farbfilter: gleichmäßige Grauwandlung.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Rotfilter: Rottöne heller, blauer Himmel dunkler.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orangefilter: Hauttöne heller, Himmel etwas dunkler.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Gelbfilter: hebt warme Töne sanft an.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Grünfilter: Laub heller, Rottöne dunkler.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyanfilter: Wasser und Himmel heller.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blaufilter: Blautöne heller, warme Töne dunkler.</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violettfilter: Violett- und Magentatöne heller.</translation>
    </message>
    <message>
        <source>-180°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>180°</source>
        <translation type="unfinished">3D {180°?}</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Farbe des Filters der Grauwandlung.</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Stärke des Farbfilters.</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Zeigt das Bild mit jedem Filmtyp zur Auswahl.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Stärke des Filmlooks.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Stärke der Filmkörnung.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Farbtonung 1: warmes Orange.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Farbtonung 2: kräftiges Blau.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Farbtonung 3: sanftes Gelbgrün.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Farbtonung 4: Cyan.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Farbtonung 5: Grün.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Farbtonung 6: helles Violett.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Farbtonung 7: Goldgelb.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Farbtonung 8: Sepiarot.</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Deckkraft der Farbtonung.</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Sättigung der Farbtonung.</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Farbton der Farbtonung.</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layer Effekt: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Echtzeit-Wiedergabe</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Die Echtzeit-Wiedergabe geht nur im Vorschaumodus. Vorschaumodus einschalten?</translation>
    </message>
    <message>
        <source>Focus-Fusions Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvo Algorithmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lokale Anpassungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ColorModule Title</source>
        <translation>Farbmodul</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Peaking Title</source>
        <translation>Focus-Peaking</translation>
    </message>
    <message>
        <source>Tooltip POIResetButton</source>
        <translation>Setzt den Point of Interest auf die Mitte und die Größe auf 100 % zurück.</translation>
    </message>
    <message>
        <source>tooltip Point of Interest aktivieren</source>
        <translation>Schaltet den Point of Interest ein oder aus.</translation>
    </message>
    <message>
        <source>Tooltip POIOnSaveRemove Button</source>
        <translation>Lässt den Point of Interest beim Speichern weg.</translation>
    </message>
    <message>
        <source>tooltip POISize Slider</source>
        <translation>Größe des Point of Interest.</translation>
    </message>
    <message>
        <source>tooltip POI Position</source>
        <translation>Lage des Point of Interest im Bild.</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking TransferMask</source>
        <translation>Übergibt die Focus-Peaking-Karte als Maske an die lokalen Anpassungen.</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking SaveMask</source>
        <translation>Speichert die Focus-Peaking-Karte als Bilddatei.</translation>
    </message>
    <message>
        <source>tooltip FocusPeakingValue Slider</source>
        <translation>Schärfegrenze: Bereiche mit mehr lokalem Kontrast werden markiert.</translation>
    </message>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fusion Profile Browser Button</source>
        <translation>Zeigt alle gespeicherten Fusions-Profile zur Auswahl.</translation>
    </message>
    <message>
        <source>tooltip Fusion Profile Combobox</source>
        <translation>Gespeicherte Focus-Fusions-Profile.</translation>
    </message>
    <message>
        <source>Tooltip HDR64 Fusion Metric Browser Button</source>
        <translation>Zeigt alle Fusions-Metriken zur Auswahl.</translation>
    </message>
    <message>
        <source>Algorithmus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Tarvo-Algorithmen Browser Button</source>
        <translation>Zeigt alle Fusions-Operatoren zur Auswahl.</translation>
    </message>
    <message>
        <source>Tooltip Algorithm ComboBox</source>
        <translation>Der Fusions-Operator des Fusions-Docks.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Intensity Slider</source>
        <translation>Stärke des Umgebungslichts.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Softness Slider</source>
        <translation>Weichheit des Umgebungslichts.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Color Slider</source>
        <translation>Farbe des Umgebungslichts, von kühl bis warm.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Shadow Slider</source>
        <translation>Wie stark das Umgebungslicht die Schatten erreicht.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Midtone Slider</source>
        <translation>Wie stark das Umgebungslicht die Mitteltöne erreicht.</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Light Slider</source>
        <translation>Wie stark das Umgebungslicht die Lichter erreicht.</translation>
    </message>
    <message>
        <source>NN Title</source>
        <translation>Neuronales Netz</translation>
    </message>
    <message>
        <source>tooltip NN Area no train</source>
        <translation>Wendet ein trainiertes neuronales Netz auf das Bild an.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNTrainButton</source>
        <translation>Trainiert das Netz mit Ausgangs- und Zielbild.</translation>
    </message>
    <message>
        <source>Train Network</source>
        <translation>Netz trainieren</translation>
    </message>
    <message>
        <source>tooltip m_pNNResetButton</source>
        <translation>Entfernt das Netz und setzt den Bereich zurück.</translation>
    </message>
    <message>
        <source>tooltip m_pNNActiveButton</source>
        <translation>Schaltet das Netz ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAutoUpdateUIButton</source>
        <translation>Zeigt die Trainingswerte nach jedem Durchlauf.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAutoUpdateImageButton</source>
        <translation>Aktualisiert das Bild nach jedem Trainingsdurchlauf.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAutoSaveImageButton</source>
        <translation>Speichert nach jedem Trainingsdurchlauf ein Bild.</translation>
    </message>
    <message>
        <source>AI-Filter Datenbank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip NNDatabase Browser Button</source>
        <translation>Zeigt jedes aufgeführte Netz als Vorschau.</translation>
    </message>
    <message>
        <source>tooltip NN AddDatabase Button</source>
        <translation>Fügt das aktuelle Netz Ihrer Netz-Datenbank hinzu.</translation>
    </message>
    <message>
        <source>Tooltip NN Database Combobox</source>
        <translation>Wählt ein Netz des Programms oder Ihrer Netz-Datenbank.</translation>
    </message>
    <message>
        <source>tooltip NN DelDatabase Button</source>
        <translation>Löscht das gewählte Netz aus Ihrer Netz-Datenbank.</translation>
    </message>
    <message>
        <source>tooltip NN Import Button</source>
        <translation>Lädt ein Netz aus einer Datei.</translation>
    </message>
    <message>
        <source>NN Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>tooltip NN Export Button</source>
        <translation>Speichert das aktuelle Netz in eine Datei.</translation>
    </message>
    <message>
        <source>NN Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>NN Intensity</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>tooltip NN Intensity Slider</source>
        <translation>Wie stark das Netz das Bild verändert.</translation>
    </message>
    <message>
        <source>NN: Bereiche schützen</source>
        <translation>Bereiche schützen</translation>
    </message>
    <message>
        <source>Tooltip NNProtect Combobox</source>
        <translation>Bildbereiche, die das Netz unverändert lässt.</translation>
    </message>
    <message>
        <source>NN Iteration</source>
        <translation>Trainingsdurchläufe</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoIterButton</source>
        <translation>Erklärt: Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter1Button</source>
        <translation>1 Trainingsdurchlauf.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter5Button</source>
        <translation>5 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter10Button</source>
        <translation>10 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter25Button</source>
        <translation>25 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter50Button</source>
        <translation>50 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter100Button</source>
        <translation>100 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNIter500Button</source>
        <translation>500 Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>NN Iterationen</source>
        <translation>Durchläufe</translation>
    </message>
    <message>
        <source>Tooltip NN Iter Spinbox</source>
        <translation>Anzahl der Trainingsdurchläufe.</translation>
    </message>
    <message>
        <source>NN Subdividing Mode</source>
        <translation>Unterteilungsmodus</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoSubdivideModeButton</source>
        <translation>Erklärt: Unterteilungsmodus.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSubdivideMode1Button</source>
        <translation>Unterteilungsmodus 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSubdivideMode2Button</source>
        <translation>Unterteilungsmodus 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSubdivideMode3Button</source>
        <translation>Unterteilungsmodus 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSubdivideMode4Button</source>
        <translation>Unterteilungsmodus 4.</translation>
    </message>
    <message>
        <source>NN Check</source>
        <translation>Prüfungen beim Training</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoCheckButton</source>
        <translation>Erklärt: Trainingsprüfungen.</translation>
    </message>
    <message>
        <source>tooltip m_pNNCheckImprovementButton</source>
        <translation>Beendet das Training, wenn der Fehler nicht mehr sinkt.</translation>
    </message>
    <message>
        <source>NN Improvement</source>
        <translation>Verbesserung</translation>
    </message>
    <message>
        <source>tooltip m_pNNCheckOverfittingButton</source>
        <translation>Beendet das Training, wenn sich das Netz überanpasst.</translation>
    </message>
    <message>
        <source>NN Overfitting</source>
        <translation>Überanpassung</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoOriginalImageButton</source>
        <translation>Erklärt: Ausgangsbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoDestinationImageButton</source>
        <translation>Erklärt: Zielbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNGetOriginalImageButton</source>
        <translation>Übernimmt das aktuelle Ergebnis als Ausgangsbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNGetDestinationImageButton</source>
        <translation>Übernimmt das aktuelle Ergebnis als Zielbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNLoadOriginalImageButton</source>
        <translation>Lädt das Ausgangsbild aus einer Datei.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNLoadDestinationImageButton</source>
        <translation>Lädt das Zielbild aus einer Datei.</translation>
    </message>
    <message>
        <source>Load NN Original Image</source>
        <translation>Ausgangsbild laden</translation>
    </message>
    <message>
        <source>Load NN Destination Image</source>
        <translation>Zielbild laden</translation>
    </message>
    <message>
        <source>Load NN Original Image short</source>
        <translation>Ausgangsbild</translation>
    </message>
    <message>
        <source>Load NN Destination Image short</source>
        <translation>Zielbild</translation>
    </message>
    <message>
        <source>Tooltip m_pNNSaveOriginalImageButton</source>
        <translation>Speichert das Ausgangsbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNSaveDestinationImageButton</source>
        <translation>Speichert das Zielbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNExchangeImagesButton</source>
        <translation>Vertauscht Ausgangs- und Zielbild.</translation>
    </message>
    <message>
        <source>Tooltip m_pNNCompareTrainImagesButton</source>
        <translation>Zeigt Ausgangs- und Zielbild nebeneinander.</translation>
    </message>
    <message>
        <source>NN Trainingsbilder vergleichen</source>
        <translation>Trainingsbilder vergleichen</translation>
    </message>
    <message>
        <source>NN TrainImage GridSize</source>
        <translation>Raster der Trainingsbilder</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoTrainImageGridSizeButton</source>
        <translation>Erklärt: Raster der Trainingsbilder.</translation>
    </message>
    <message>
        <source>NN TrainImage GridSize Width</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>NN TrainImage GridSize Height</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>NN Bild(er)</source>
        <translation>Bild(er)</translation>
    </message>
    <message>
        <source>Tooltip NN m_pNNTrainImageGridSizeWidthSpinBox</source>
        <translation>Anzahl der Spalten von Trainingsbildern.</translation>
    </message>
    <message>
        <source>Tooltip NN m_pNNTrainImageGridSizeHeightSpinBox</source>
        <translation>Anzahl der Zeilen von Trainingsbildern.</translation>
    </message>
    <message>
        <source>NN Size</source>
        <translation>Netzgröße</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoSizeButton</source>
        <translation>Erklärt: Netzgröße.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSizeChannelButton</source>
        <translation>Eingabe in drei Farbkanälen.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize2Button</source>
        <translation>Netzeingabe von 2 x 2 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize3Button</source>
        <translation>Netzeingabe von 3 x 3 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize4Button</source>
        <translation>Netzeingabe von 4 x 4 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize5Button</source>
        <translation>Netzeingabe von 5 x 5 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize6Button</source>
        <translation>Netzeingabe von 6 x 6 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize7Button</source>
        <translation>Netzeingabe von 7 x 7 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize8Button</source>
        <translation>Netzeingabe von 8 x 8 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize9Button</source>
        <translation>Netzeingabe von 9 x 9 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize10Button</source>
        <translation>Netzeingabe von 10 x 10 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize11Button</source>
        <translation>Netzeingabe von 11 x 11 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize13Button</source>
        <translation>Netzeingabe von 13 x 13 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize15Button</source>
        <translation>Netzeingabe von 15 x 15 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize17Button</source>
        <translation>Netzeingabe von 17 x 17 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSize19Button</source>
        <translation>Netzeingabe von 19 x 19 Pixeln.</translation>
    </message>
    <message>
        <source>NN Precision</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoPrecisionButton</source>
        <translation>Erklärt: Genauigkeit.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecision20Button</source>
        <translation>Genauigkeit 20.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecision40Button</source>
        <translation>Genauigkeit 40.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecision80Button</source>
        <translation>Genauigkeit 80.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecision160Button</source>
        <translation>Genauigkeit 160.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecision320Button</source>
        <translation>Genauigkeit 320.</translation>
    </message>
    <message>
        <source>tooltip m_pNNPrecisionMaxButton</source>
        <translation>Höchste Genauigkeit.</translation>
    </message>
    <message>
        <source>NN DestSize</source>
        <translation>Zielgröße</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoDestSizeButton</source>
        <translation>Erklärt: Zielgröße.</translation>
    </message>
    <message>
        <source>tooltip m_pNNDestChannelButton</source>
        <translation>Ausgabe in drei Farbkanälen.</translation>
    </message>
    <message>
        <source>tooltip m_pNNDestSize1Button</source>
        <translation>Netzausgabe von 1 x 1 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNDestSize2Button</source>
        <translation>Netzausgabe von 2 x 2 Pixeln.</translation>
    </message>
    <message>
        <source>tooltip m_pNNDestSize3Button</source>
        <translation>Netzausgabe von 3 x 3 Pixeln.</translation>
    </message>
    <message>
        <source>NN ExtendedLayer</source>
        <translation>Verdeckte Schichten</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoExtendedLayerButton</source>
        <translation>Erklärt: verdeckten Schichten.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer7Button</source>
        <translation>Schema der verdeckten Schichten -5.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer6Button</source>
        <translation>Schema der verdeckten Schichten -4.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer0Button</source>
        <translation>Schema der verdeckten Schichten -2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer1Button</source>
        <translation>Schema der verdeckten Schichten -1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer1aButton</source>
        <translation>Schema der verdeckten Schichten -3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer2Button</source>
        <translation>Schema der verdeckten Schichten 0.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer3Button</source>
        <translation>Schema der verdeckten Schichten +1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer4Button</source>
        <translation>Schema der verdeckten Schichten +2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNExtendedLayer5Button</source>
        <translation>Schema der verdeckten Schichten +3.</translation>
    </message>
    <message>
        <source>NN Special</source>
        <translation>Besondere Eingaben</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoSpecialButton</source>
        <translation>Erklärt: besonderen Eingaben.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSpecialPositionButton</source>
        <translation>Nimmt die Pixelposition als Eingabe hinzu.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSpecialPermutationButton</source>
        <translation>Trainiert mit den Eingaben in gemischter Reihenfolge.</translation>
    </message>
    <message>
        <source>tooltip m_pNNSpecialContrastButton</source>
        <translation>Nimmt den lokalen Kontrast als Eingabe hinzu.</translation>
    </message>
    <message>
        <source>NN Convolution</source>
        <translation>Weichzeichner- und Effekteingaben</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoConvolutionButton</source>
        <translation>Erklärt: Weichzeichner- und Effekteingaben.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionBlurChannelsButton</source>
        <translation>Weichzeichner-Eingaben in drei Farbkanälen.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionBlur1Button</source>
        <translation>Weichzeichner-Eingabe 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionBlur2Button</source>
        <translation>Weichzeichner-Eingabe 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionBlur3Button</source>
        <translation>Weichzeichner-Eingabe 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionBlur4Button</source>
        <translation>Weichzeichner-Eingabe 4.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionFX1Button</source>
        <translation>Eingabe Mikrodetail.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionFX2Button</source>
        <translation>Eingabe Klarheit.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionFX3Button</source>
        <translation>Eingabe Schärfung.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionFX4Button</source>
        <translation>Eingabe Rauschminderung.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionFX5Button</source>
        <translation>Eingabe Körnung.</translation>
    </message>
    <message>
        <source>NN Convolution Gradient</source>
        <translation>Gradienten</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoConvolutionGradientButton</source>
        <translation>Erklärt: Gradienten.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionGradient1Button</source>
        <translation>Gradienten-Eingabe 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionGradient2Button</source>
        <translation>Gradienten-Eingabe 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionGradient3Button</source>
        <translation>Gradienten-Eingabe 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionGradient4Button</source>
        <translation>Gradienten-Eingabe 4.</translation>
    </message>
    <message>
        <source>NN Convolution PoolingContour</source>
        <translation>Kontur-Pooling</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoConvolutionPoolingContourButton</source>
        <translation>Erklärt: Kontur-Pooling.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingContour1Button</source>
        <translation>Kontur-Pooling-Eingabe 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingContour2Button</source>
        <translation>Kontur-Pooling-Eingabe 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingContour3Button</source>
        <translation>Kontur-Pooling-Eingabe 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingContour4Button</source>
        <translation>Kontur-Pooling-Eingabe 4.</translation>
    </message>
    <message>
        <source>NN Convolution PoolingScale</source>
        <translation>Skalen-Pooling</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoConvolutionPoolingScaleButton</source>
        <translation>Erklärt: Skalen-Pooling.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingScale1Button</source>
        <translation>Skalen-Pooling-Eingabe 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingScale2Button</source>
        <translation>Skalen-Pooling-Eingabe 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingScale3Button</source>
        <translation>Skalen-Pooling-Eingabe 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionPoolingScale4Button</source>
        <translation>Skalen-Pooling-Eingabe 4.</translation>
    </message>
    <message>
        <source>NN Averages</source>
        <translation>Mittelwerte</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoAveragesButton</source>
        <translation>Erklärt: Mittelwerte.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesLButton</source>
        <translation>Bildmittelwert von Helligkeit als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesRButton</source>
        <translation>Bildmittelwert von Rot als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesGButton</source>
        <translation>Bildmittelwert von Grün als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesBButton</source>
        <translation>Bildmittelwert von Blau als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesRGButton</source>
        <translation>Bildmittelwert von Rot und Grün als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesRBButton</source>
        <translation>Bildmittelwert von Rot und Blau als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNAveragesGBButton</source>
        <translation>Bildmittelwert von Grün und Blau als Eingabe.</translation>
    </message>
    <message>
        <source>NN Convolution Texturen</source>
        <translation>Texturen</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoConvolutionTextureButton</source>
        <translation>Erklärt: Texturen.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionTexture1Button</source>
        <translation>Textur-Eingabe 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionTexture2Button</source>
        <translation>Textur-Eingabe 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionTexture3Button</source>
        <translation>Textur-Eingabe 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNConvolutionTexture4Button</source>
        <translation>Textur-Eingabe 4.</translation>
    </message>
    <message>
        <source>NN Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoGridButton</source>
        <translation>Erklärt: Raster.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid2Button</source>
        <translation>Raster von 2 x 2 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid4Button</source>
        <translation>Raster von 4 x 4 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid6Button</source>
        <translation>Raster von 6 x 6 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid8Button</source>
        <translation>Raster von 8 x 8 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid10Button</source>
        <translation>Raster von 10 x 10 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>tooltip m_pNNGrid12Button</source>
        <translation>Raster von 12 x 12 Feldern als Eingabe.</translation>
    </message>
    <message>
        <source>NN Fourier</source>
        <translation>Fourier-Merkmale</translation>
    </message>
    <message>
        <source>Tooltip m_pNNInfoFourierButton</source>
        <translation>Erklärt: Fourier-Merkmale.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier1Button</source>
        <translation>Fourier-Merkmale der Ordnung 1.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier2Button</source>
        <translation>Fourier-Merkmale der Ordnung 2.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier3Button</source>
        <translation>Fourier-Merkmale der Ordnung 3.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier4Button</source>
        <translation>Fourier-Merkmale der Ordnung 4.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier5Button</source>
        <translation>Fourier-Merkmale der Ordnung 5.</translation>
    </message>
    <message>
        <source>tooltip m_pNNFourier6Button</source>
        <translation>Fourier-Merkmale der Ordnung 6.</translation>
    </message>
    <message>
        <source>NN DestSize1</source>
        <translation>1 x 1</translation>
    </message>
    <message>
        <source>NN DestSize2</source>
        <translation>2 x 2</translation>
    </message>
    <message>
        <source>NN DestSize3</source>
        <translation>3 x 3</translation>
    </message>
    <message>
        <source>NN Verläufe einbeziehen</source>
        <translation>Verläufe einbeziehen</translation>
    </message>
    <message>
        <source>NN Permutation</source>
        <translation>Permutation</translation>
    </message>
    <message>
        <source>NN Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>NNInfoTitle AutoCheck</source>
        <translation>Prüfungen beim Training</translation>
    </message>
    <message>
        <source>NNInfoText AutoCheck</source>
        <translation>Verbesserung beendet das Training, wenn der Fehler des Netzes nicht mehr sinkt. Überanpassung beendet es, wenn das Netz beginnt, die Trainingsbilder auswendig zu lernen statt der Änderung zwischen ihnen.</translation>
    </message>
    <message>
        <source>NNInfoTitle OriginalImage</source>
        <translation>Ausgangsbild</translation>
    </message>
    <message>
        <source>NNInfoText OriginalImage</source>
        <translation>Das Netz lernt die Änderung vom Ausgangsbild zum Zielbild. Beide Bilder müssen dieselbe Szene in derselben Größe zeigen; übernehmen Sie sie aus dem aktuellen Ergebnis oder laden Sie sie aus Dateien.</translation>
    </message>
    <message>
        <source>NNInfoTitle DestinationImage</source>
        <translation>Zielbild</translation>
    </message>
    <message>
        <source>NNInfoTitle TrainImageGridSize</source>
        <translation>Raster der Trainingsbilder</translation>
    </message>
    <message>
        <source>NNInfoText TrainImageGridSize</source>
        <translation>Die Trainingsbilder können mehrere Paare nebeneinander enthalten. Spalten und Zeilen geben an, wie viele Bilder jedes Trainingsbild enthält.</translation>
    </message>
    <message>
        <source>NNInfoTitle Iter</source>
        <translation>Trainingsdurchläufe</translation>
    </message>
    <message>
        <source>NNInfoText Iter</source>
        <translation>Anzahl der Durchläufe über die Trainingsbilder. Mehr Durchläufe lernen die Änderung genauer und dauern länger.</translation>
    </message>
    <message>
        <source>NNInfoTitle Subdivide</source>
        <translation>Unterteilungsmodus</translation>
    </message>
    <message>
        <source>NNInfoText Subdivide</source>
        <translation>Wie die Trainingsbilder in Teile aufgeteilt werden, die nacheinander trainiert werden.</translation>
    </message>
    <message>
        <source>NNInfoTitle Size</source>
        <translation>Netzgröße</translation>
    </message>
    <message>
        <source>NNInfoText Size</source>
        <translation>Seitenlänge des Pixelblocks, den das Netz für jedes Ergebnis betrachtet. Größere Blöcke sehen mehr Umgebung und machen das Netz langsamer. Die Farbtaste nutzt alle drei Farbkanäle.</translation>
    </message>
    <message>
        <source>NNInfoTitle DestSize</source>
        <translation>Zielgröße</translation>
    </message>
    <message>
        <source>NNInfoText DestSize</source>
        <translation>Seitenlänge des Pixelblocks, den das Netz auf einmal schreibt. Die Farbtaste schreibt alle drei Farbkanäle.</translation>
    </message>
    <message>
        <source>NNInfoTitle Precision</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>NNInfoText Precision</source>
        <translation>Abstand der Trainingsproben. Eine feinere Genauigkeit nimmt mehr Proben aus den Trainingsbildern.</translation>
    </message>
    <message>
        <source>NNInfoTitle LayerExtended</source>
        <translation>Verdeckte Schichten</translation>
    </message>
    <message>
        <source>NNInfoText LayerExtended</source>
        <translation>Größe der verdeckten Schichten des Netzes. Größere Schichten können kompliziertere Änderungen lernen und brauchen längeres Training.</translation>
    </message>
    <message>
        <source>NNInfoTitle Special</source>
        <translation>Besondere Eingaben</translation>
    </message>
    <message>
        <source>NNInfoText Special</source>
        <translation>Zusätzliche Eingaben des Netzes: die Position des Pixels im Bild, eine gemischte Reihenfolge der Eingaben und der lokale Kontrast.</translation>
    </message>
    <message>
        <source>NNInfoTitle Convolution</source>
        <translation>Weichzeichner- und Effekteingaben</translation>
    </message>
    <message>
        <source>NNInfoText Convolution</source>
        <translation>Weichgezeichnete Kopien des Bildes und Bilder von Effekten wie Klarheit oder Schärfung werden zu zusätzlichen Eingaben des Netzes.</translation>
    </message>
    <message>
        <source>NNInfoTitle Averages</source>
        <translation>Mittelwerte</translation>
    </message>
    <message>
        <source>NNInfoText Averages</source>
        <translation>Mittelwerte des ganzen Bildes in seinen Farbkanälen werden zu zusätzlichen Eingaben, damit das Netz auf die Gesamtfarbe reagieren kann.</translation>
    </message>
    <message>
        <source>NNInfoTitle Textures</source>
        <translation>Texturen</translation>
    </message>
    <message>
        <source>NNInfoText Textures</source>
        <translation>Bilder der lokalen Textur werden zu zusätzlichen Eingaben des Netzes.</translation>
    </message>
    <message>
        <source>NNInfoTitle Gradient</source>
        <translation>Gradienten</translation>
    </message>
    <message>
        <source>NNInfoText Gradient</source>
        <translation>Bilder der Helligkeitsgradienten werden zu zusätzlichen Eingaben des Netzes.</translation>
    </message>
    <message>
        <source>NNInfoTitle PoolingContour</source>
        <translation>Kontur-Pooling</translation>
    </message>
    <message>
        <source>NNInfoText PoolingContour</source>
        <translation>Zusammenfassungen der Konturen um jedes Pixel werden zu zusätzlichen Eingaben des Netzes.</translation>
    </message>
    <message>
        <source>NNInfoTitle PoolingScale</source>
        <translation>Skalen-Pooling</translation>
    </message>
    <message>
        <source>NNInfoText PoolingScale</source>
        <translation>Zusammenfassungen des Bildes in gröberen Maßstäben werden zu zusätzlichen Eingaben des Netzes.</translation>
    </message>
    <message>
        <source>NNInfoTitle Grid</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>NNInfoText Grid</source>
        <translation>Das Bild wird in ein Raster von Feldern geteilt; das Feld jedes Pixels wird zu einer zusätzlichen Eingabe, damit das Netz Bildbereiche unterschiedlich behandeln kann.</translation>
    </message>
    <message>
        <source>NNInfoTitle Fourer</source>
        <translation>Fourier-Merkmale</translation>
    </message>
    <message>
        <source>NNInfoText Fourier</source>
        <translation>Wellen der Pixelposition werden zu zusätzlichen Eingaben, damit das Netz Änderungen lernen kann, die sich über das Bild verändern.</translation>
    </message>
    <message>
        <source>NN none selected</source>
        <translation>Kein Netz ausgewählt</translation>
    </message>
    <message>
        <source>tooltip m_pNNSetDatabaseFolderButton</source>
        <translation>Ordner Ihrer Netz-Datenbank:</translation>
    </message>
    <message>
        <source>LUT Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>LUT Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>LUT Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LUT Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LUT Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>LUT Whitepoint</source>
        <translation>Weißpunkt</translation>
    </message>
    <message>
        <source>LUT Blackpoint</source>
        <translation>Schwarzpunkt</translation>
    </message>
    <message>
        <source>LUT balance white</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <source>LUT balance black</source>
        <translation>Schwarzabgleich</translation>
    </message>
    <message>
        <source>LUT balance red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>LUT balance green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>LUT balance blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>LUT balance colortemp</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>LUT balance hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>LUT balance rybhue</source>
        <translation>Farbton (RYB-Farbkreis)</translation>
    </message>
    <message>
        <source>LUT balance Light red</source>
        <translation>Lichter Rot</translation>
    </message>
    <message>
        <source>LUT balance Light green</source>
        <translation>Lichter Grün</translation>
    </message>
    <message>
        <source>LUT balance Light blue</source>
        <translation>Lichter Blau</translation>
    </message>
    <message>
        <source>LUT balance Light colortemp</source>
        <translation>Lichter Farbtemperatur</translation>
    </message>
    <message>
        <source>LUT balance light hue</source>
        <translation>Lichter Farbton</translation>
    </message>
    <message>
        <source>LUT balance light rybhue</source>
        <translation>Lichter Farbton (RYB-Farbkreis)</translation>
    </message>
    <message>
        <source>LUT balance Shadow red</source>
        <translation>Schatten Rot</translation>
    </message>
    <message>
        <source>LUT balance Shadow green</source>
        <translation>Schatten Grün</translation>
    </message>
    <message>
        <source>LUT balance Shadow blue</source>
        <translation>Schatten Blau</translation>
    </message>
    <message>
        <source>LUT balance Shadow colortemp</source>
        <translation>Schatten Farbtemperatur</translation>
    </message>
    <message>
        <source>LUT balance shadow hue</source>
        <translation>Schatten Farbton</translation>
    </message>
    <message>
        <source>LUT balance shadow rybhue</source>
        <translation>Schatten Farbton (RYB-Farbkreis)</translation>
    </message>
    <message>
        <source>LUT colortone red</source>
        <translation>Rot Farbton</translation>
    </message>
    <message>
        <source>LUT colortone red Saturation</source>
        <translation>Rot Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone red Brightness</source>
        <translation>Rot Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone red Contrast</source>
        <translation>Rot Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone yellow</source>
        <translation>Gelb Farbton</translation>
    </message>
    <message>
        <source>LUT colortone yellow Saturation</source>
        <translation>Gelb Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone yellow Brightness</source>
        <translation>Gelb Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone yellow Contrast</source>
        <translation>Gelb Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone green</source>
        <translation>Grün Farbton</translation>
    </message>
    <message>
        <source>LUT colortone green Saturation</source>
        <translation>Grün Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone green Brightness</source>
        <translation>Grün Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone green Contrast</source>
        <translation>Grün Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone cyan</source>
        <translation>Cyan Farbton</translation>
    </message>
    <message>
        <source>LUT colortone cyan Saturation</source>
        <translation>Cyan Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone cyan Brightness</source>
        <translation>Cyan Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone cyan Contrast</source>
        <translation>Cyan Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone blue</source>
        <translation>Blau Farbton</translation>
    </message>
    <message>
        <source>LUT colortone blue Saturation</source>
        <translation>Blau Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone blue Brightness</source>
        <translation>Blau Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone blue Contrast</source>
        <translation>Blau Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone purple</source>
        <translation>Magenta Farbton</translation>
    </message>
    <message>
        <source>LUT colortone purple Saturation</source>
        <translation>Magenta Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone purple Brightness</source>
        <translation>Magenta Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone purple Contrast</source>
        <translation>Magenta Kontrast</translation>
    </message>
    <message>
        <source>LUT protect lights</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>LUT protect mintones</source>
        <translation>Mitteltöne schützen</translation>
    </message>
    <message>
        <source>LUT protect shadows</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>LUT protect saturation</source>
        <translation>Gesättigte Farben schützen</translation>
    </message>
    <message>
        <source>LUT protect skin</source>
        <translation>Hauttöne schützen</translation>
    </message>
    <message>
        <source>LUT protect sky</source>
        <translation>Himmel schützen</translation>
    </message>
    <message>
        <source>LUT protect organic</source>
        <translation>Vegetation schützen</translation>
    </message>
    <message>
        <source>LUT from Image</source>
        <translation>LUT aus Bild</translation>
    </message>
    <message>
        <source>LUT Database</source>
        <translation>LUT-Stile</translation>
    </message>
    <message>
        <source>LUT nichts ausgewählt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Export</source>
        <translation>LUT exportieren</translation>
    </message>
    <message>
        <source>LUT Export Hald</source>
        <translation>Hald-Bild exportieren</translation>
    </message>
    <message>
        <source>LUT Layermethod</source>
        <translation>Ebenenmodus</translation>
    </message>
    <message>
        <source>LUT parameter Areas</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>LUT balance Areas</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>LUT Balance Lichter Überschrift</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>LUT Balance Schatten Überschrift</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>LUT colortone Areas</source>
        <translation>Farbtöne</translation>
    </message>
    <message>
        <source>LUT Palette Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LUT Palette Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>LUT Palette Kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSL</source>
        <translation>Farbraum HSL</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSV</source>
        <translation>Farbraum HSV</translation>
    </message>
    <message>
        <source>LUT protect Areas</source>
        <translation>Schutz</translation>
    </message>
    <message>
        <source>LUT message not loadable text</source>
        <translation>Die LUT-Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>LUT message lut file loaded: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>LUT message size found: %1</source>
        <translation>Gefundene Größe: %1</translation>
    </message>
    <message>
        <source>LUT message allowed from 2 to %1</source>
        <translation>Erlaubt sind Größen von 2 bis %1.</translation>
    </message>
    <message>
        <source>Datenzeilen gefunden: %1, erwartet: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1 ist keine Datenzeile aus ein bis drei Zahlen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist keine lesbare .cube-Textdatei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT not loadable headline</source>
        <translation>LUT nicht geladen</translation>
    </message>
    <message>
        <source>tooltip LUT SetDatabaseFolder Button</source>
        <translation>Wählt den Ordner der LUT-Stile. Aktueller Ordner:</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Button</source>
        <translation>Aktiv: Farbfilter der Schwarzweiß-Umwandlung. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorFilter Clear Button</source>
        <translation>Schaltet den Farbfilter der Schwarzweiß-Umwandlung ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Aktiv: Fotofilm. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Schaltet den Fotofilm ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Aktiv: Optimierungs-Assistent. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Schaltet den Optimierungs-Assistenten ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Aktiv: X Color. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Schaltet X Color ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Aktiv: Farbtonung. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Schaltet die Farbtonung ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Button</source>
        <translation>Aktiv: Virtual Detail. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Clear Button</source>
        <translation>Schaltet Virtual Detail ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Button</source>
        <translation>Aktiv: natürliche Korn. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Clear Button</source>
        <translation>Schaltet das natürliche Korn ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Button</source>
        <translation>Aktiv: fraktale Korn. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Clear Button</source>
        <translation>Schaltet das fraktale Korn ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Button</source>
        <translation>Aktiv: 3D-LUT. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Clear Button</source>
        <translation>Schaltet die 3D-LUT ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea NN Button</source>
        <translation>Aktiv: neuronale Netz. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea NN Clear Button</source>
        <translation>Schaltet das neuronale Netz ab.</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Button</source>
        <translation>Aktiv: Focus-Peaking. Klicken wechselt zum Finalisieren, wo die Einstellungen liegen.</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Clear Button</source>
        <translation>Schaltet das Focus-Peaking ab.</translation>
    </message>
    <message>
        <source>NN Browser</source>
        <translation>Netzwerk-Browser</translation>
    </message>
    <message>
        <source>NN Browser trotz Verlust der aktuellen Einstellungen starten?</source>
        <translation>Browser trotz Verlust der aktuellen Einstellungen starten?</translation>
    </message>
    <message>
        <source>NN keine gültige Bilddatei</source>
        <translation>Keine gültige Bilddatei</translation>
    </message>
    <message>
        <source>NN message Datei konnte nicht als Bild erkannt werden</source>
        <translation>Die Datei konnte nicht als Bild erkannt werden.</translation>
    </message>
    <message>
        <source>NN Bilder laden entfernt das aktuelle neuronale Netzwerk</source>
        <translation>Bilder laden entfernt das aktuelle neuronale Netzwerk</translation>
    </message>
    <message>
        <source>NN message Bilder laden entfernt das aktuelle neuronale Netzwerk</source>
        <translation>Das Laden eines Trainingsbildes entfernt das aktuelle neuronale Netzwerk und setzt die Netzwerkeinstellungen zurück.</translation>
    </message>
    <message>
        <source>NN message Bild konnte nicht geladen werden</source>
        <translation>Das Bild konnte nicht geladen werden; das Trainingsbild bleibt schwarz.</translation>
    </message>
    <message>
        <source>NN message Ergebnisbild konnte nicht übernommen werden</source>
        <translation>Das Ergebnisbild konnte nicht in eine temporäre Datei geschrieben werden und wurde nicht als Trainingsbild übernommen.</translation>
    </message>
    <message>
        <source>NN Trainingsbilder tauschen</source>
        <translation>Trainingsbilder tauschen</translation>
    </message>
    <message>
        <source>NN Das tauschen der Trianingsbilder setzt das aktuelle Netzwerk zurück. Fortfahren?</source>
        <translation>Das Tauschen der Trainingsbilder setzt das aktuelle Netzwerk zurück. Fortfahren?</translation>
    </message>
    <message>
        <source>NN Vorher Bild speichern</source>
        <translation>Vorher-Bild speichern</translation>
    </message>
    <message>
        <source>NN Nachher Bild speichern</source>
        <translation>Nachher-Bild speichern</translation>
    </message>
    <message>
        <source>NN Vorher Bild</source>
        <translation>Vorher-Bild</translation>
    </message>
    <message>
        <source>NN Nachher Bild</source>
        <translation>Nachher-Bild</translation>
    </message>
    <message>
        <source>NN Trainingsbilder Vergleichsansicht</source>
        <translation>Trainingsbilder im Vergleich</translation>
    </message>
    <message>
        <source>NN Trainingsbild Vorher</source>
        <translation>Trainingsbild vorher</translation>
    </message>
    <message>
        <source>NN Trainingsbild Nachher</source>
        <translation>Trainingsbild nachher</translation>
    </message>
    <message>
        <source>NN keine Bilder geladen</source>
        <translation>Keine Trainingsbilder geladen</translation>
    </message>
    <message>
        <source>NN message Laden Sie zuerst Trainigsbilder ein um ein KI Netzwerk zu trainieren</source>
        <translation>Laden Sie zuerst Trainingsbilder ein, um ein KI-Netzwerk zu trainieren.</translation>
    </message>
    <message>
        <source>NN Bildsequenz speichern</source>
        <translation>Bildsequenz speichern</translation>
    </message>
    <message>
        <source>NN Bildsequenz</source>
        <translation>Bildsequenz</translation>
    </message>
    <message>
        <source>Train Duzudaz Network (ESC to cancel)</source>
        <translation>Netzwerk wird trainiert (ESC bricht ab)</translation>
    </message>
    <message>
        <source>NN Improvement check title</source>
        <translation>Training beendet</translation>
    </message>
    <message>
        <source>NN Improvement check information text</source>
        <translation>Das Netzwerk hat sich im letzten Durchlauf zu wenig verbessert, daher wurde das Training beendet.</translation>
    </message>
    <message>
        <source>NN Overfit check title</source>
        <translation>Training beendet: Überanpassung</translation>
    </message>
    <message>
        <source>NN Overfit check information text</source>
        <translation>Das Netzwerk wurde auf den Prüfbereichen zweimal in Folge schlechter, während es sich auf den Trainingsbereichen noch verbesserte; das Training wurde beendet, bevor es sich überanpasst.</translation>
    </message>
    <message>
        <source>25 Stuetzpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64 Stuetzpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>256 Stuetzpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hald-Bild Groesse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In welcher Groesse soll das Hald-Bild gespeichert werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT als Hald-Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hald Bild zu LUT kovertieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es wurde kein gueltiges Hald Bild gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT from Hald-25</source>
        <translation>LUT aus Hald-25</translation>
    </message>
    <message>
        <source>LUT from Hald-64</source>
        <translation>LUT aus Hald-64</translation>
    </message>
    <message>
        <source>LUT from Hald-256</source>
        <translation>LUT aus Hald-256</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Überschrift</source>
        <translation>LUT aus der Bilddifferenz</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Inhalt</source>
        <translation>Der LUT entsteht aus dem Unterschied zwischen Fusionsergebnis und bearbeitetem Bild. Danach wird die übrige Nachbearbeitung zurückgesetzt, so dass der LUT allein den Look wiedergibt.</translation>
    </message>
    <message>
        <source>LUT Fotostil erzeugen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fusionsergebnis und angezeigtes Bild sind verschieden gross; es wurde kein LUT erstellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für den LUT aus der Bilddifferenz reicht der Speicher nicht; nichts wurde geändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiname LUT from Difference</source>
        <translation>LUT aus Differenz</translation>
    </message>
    <message>
        <source>LUT neu erstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Name create new</source>
        <translation>Neuer LUT</translation>
    </message>
    <message>
        <source>LUT-Datei einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My LUT style</source>
        <translation>Mein LUT Stil</translation>
    </message>
    <message>
        <source>LUT speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My LUT Savename</source>
        <translation>Mein LUT</translation>
    </message>
    <message>
        <source>NN Netzwerk einladen</source>
        <translation>Netzwerk einladen</translation>
    </message>
    <message>
        <source>AI-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN message Netzwerk konnte nicht eingeladen werden</source>
        <translation>Die Netzwerkdatei konnte nicht eingeladen werden: Sie fehlt, ist beschädigt oder beschreibt kein brauchbares Netzwerk. Das aktuelle Netzwerk bleibt erhalten.</translation>
    </message>
    <message>
        <source>NN Netzwerk speichern</source>
        <translation>Netzwerk speichern</translation>
    </message>
    <message>
        <source>NN message Netzwerk konnte nicht gespeichert werden</source>
        <translation>Das Netzwerk konnte nicht gespeichert werden: Es gibt weder ein Netzwerk noch ein Trainingspaar, oder die Dateien konnten nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>LUT Title</source>
        <translation>3D LUT</translation>
    </message>
    <message>
        <source>tooltip LUT Area</source>
        <translation>3D LUT: gibt dem Bild den Look eines Beispielbildes, eines Hald-Bildes oder einer .cube-Datei und passt ihn fein an.</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Button</source>
        <translation>Entfernt die aktuelle LUT und setzt alle LUT-Werte zurück.</translation>
    </message>
    <message>
        <source>tooltip LUT from Image</source>
        <translation>Erstellt eine LUT mit dem Look eines Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Active Button</source>
        <translation>Schaltet die LUT ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip Creaste new Lut</source>
        <translation>Erstellt eine neue, leere LUT.</translation>
    </message>
    <message>
        <source>tooltip LUT from HaldImage</source>
        <translation>Lädt eine LUT aus einem Hald-Bild.</translation>
    </message>
    <message>
        <source>tooltip LUT from file</source>
        <translation>Lädt eine LUT aus einer .cube-Datei.</translation>
    </message>
    <message>
        <source>tooltip LUT Prev Image Button</source>
        <translation>Erstellt die LUT aus dem vorigen Bild im Ordner des Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Image Label</source>
        <translation>Das Beispielbild der LUT. Klicken wählt ein anderes.</translation>
    </message>
    <message>
        <source>tooltip LUT Next Image Button</source>
        <translation>Erstellt die LUT aus dem nächsten Bild im Ordner des Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Size17 Button</source>
        <translation>LUT mit 17 Stützstellen je Farbe.</translation>
    </message>
    <message>
        <source>tooltip LUT Size25 Button</source>
        <translation>LUT mit 25 Stützstellen je Farbe.</translation>
    </message>
    <message>
        <source>tooltip LUT Size32 Button</source>
        <translation>LUT mit 32 Stützstellen je Farbe.</translation>
    </message>
    <message>
        <source>tooltip LUT Size64 Button</source>
        <translation>LUT mit 64 Stützstellen je Farbe.</translation>
    </message>
    <message>
        <source>tooltip LUT Type1 Button</source>
        <translation>LUT-Typ 1: übernimmt die Tonwerte des Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Type2 Button</source>
        <translation>LUT-Typ 2: übernimmt Tonwerte und Farben des Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Type3 Button</source>
        <translation>LUT-Typ 3: übernimmt die Farbstimmung des Beispielbildes.</translation>
    </message>
    <message>
        <source>tooltip LUT Browser Button</source>
        <translation>Zeigt eine Vorschau jedes LUT-Stils zur Auswahl.</translation>
    </message>
    <message>
        <source>Tooltip LUT Styles Combobox</source>
        <translation>Die LUT-Stile des Stil-Ordners.</translation>
    </message>
    <message>
        <source>tooltip LUT AddDatabase Button</source>
        <translation>Fügt die aktuelle LUT den LUT-Stilen hinzu.</translation>
    </message>
    <message>
        <source>tooltip LUT DelDatabase Button</source>
        <translation>Löscht den gewählten LUT-Stil.</translation>
    </message>
    <message>
        <source>tooltip LUT Save Button</source>
        <translation>Speichert die LUT als .cube-Datei.</translation>
    </message>
    <message>
        <source>tooltip LUT Save Hald Button</source>
        <translation>Speichert die LUT als Hald-Bild.</translation>
    </message>
    <message>
        <source>tooltip LUT Layer Browser Button</source>
        <translation>Zeigt eine Vorschau jedes Ebenenmodus zur Auswahl.</translation>
    </message>
    <message>
        <source>Tooltip LUT Layermethod Combobox</source>
        <translation>Der Ebenenmodus, mit dem das LUT-Ergebnis über das Bild gelegt wird.</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Parameter Button</source>
        <translation>Setzt die Parameter zurück.</translation>
    </message>
    <message>
        <source>tooltip LUT parameter button</source>
        <translation>Blendet die Parameter ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Balance Button</source>
        <translation>Setzt die Farbbalance zurück.</translation>
    </message>
    <message>
        <source>tooltip LUT balance button</source>
        <translation>Blendet die Farbbalance ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Colortone Button</source>
        <translation>Setzt die Farbtöne zurück.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone button</source>
        <translation>Blendet die Farbtöne ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Protect Button</source>
        <translation>Setzt den Schutz zurück.</translation>
    </message>
    <message>
        <source>tooltip LUT protect button</source>
        <translation>Blendet den Schutz ein oder aus.</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Sättigung Button</source>
        <translation>Zeigt die Sättigung der Farbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Helligkeit Button</source>
        <translation>Zeigt die Helligkeit der Farbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Kontrast Button</source>
        <translation>Zeigt den Kontrast der Farbtöne.</translation>
    </message>
    <message>
        <source>Tooltip LUT Colortone Colorspace Combobox</source>
        <translation>Der Farbraum, in dem die Farbtöne verschoben werden.</translation>
    </message>
    <message>
        <source>tooltip LUT Intensity Slider</source>
        <translation>Wie stark die LUT wirkt.</translation>
    </message>
    <message>
        <source>tooltip LUT Brightness Slider</source>
        <translation>Helligkeit des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT Contrast Slider</source>
        <translation>Kontrast des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT Saturation Slider</source>
        <translation>Sättigung des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT Compression Slider</source>
        <translation>Komprimiert die Tonwerte des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT Whitepoint Slider</source>
        <translation>Weißpunkt des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT Blackpoint Slider</source>
        <translation>Schwarzpunkt des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT balance white Slider</source>
        <translation>Balance der Weißtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT balance black Slider</source>
        <translation>Balance der Schwarztöne.</translation>
    </message>
    <message>
        <source>tooltip LUT balance red Slider</source>
        <translation>Verschiebt die Farben nach Cyan oder Rot.</translation>
    </message>
    <message>
        <source>tooltip LUT balance green Slider</source>
        <translation>Verschiebt die Farben nach Magenta oder Grün.</translation>
    </message>
    <message>
        <source>tooltip LUT balance blue Slider</source>
        <translation>Verschiebt die Farben nach Gelb oder Blau.</translation>
    </message>
    <message>
        <source>tooltip LUT balance colortemp Slider</source>
        <translation>Farbtemperatur des LUT-Ergebnisses.</translation>
    </message>
    <message>
        <source>tooltip LUT balance hue Slider</source>
        <translation>Dreht die Farbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT balance rybhue Slider</source>
        <translation>Dreht die Farbtöne auf dem Rot-Gelb-Blau-Farbkreis.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light red Slider</source>
        <translation>Verschiebt die Lichter nach Cyan oder Rot.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light green Slider</source>
        <translation>Verschiebt die Lichter nach Magenta oder Grün.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light blue Slider</source>
        <translation>Verschiebt die Lichter nach Gelb oder Blau.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light colortemp Slider</source>
        <translation>Farbtemperatur der Lichter.</translation>
    </message>
    <message>
        <source>tooltip LUT balance light hue Slider</source>
        <translation>Dreht die Farbtöne der Lichter.</translation>
    </message>
    <message>
        <source>tooltip LUT balance light rybhue Slider</source>
        <translation>Dreht die Farbtöne der Lichter auf dem Rot-Gelb-Blau-Farbkreis.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow red Slider</source>
        <translation>Verschiebt die Schatten nach Cyan oder Rot.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow green Slider</source>
        <translation>Verschiebt die Schatten nach Magenta oder Grün.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow blue Slider</source>
        <translation>Verschiebt die Schatten nach Gelb oder Blau.</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow colortemp Slider</source>
        <translation>Farbtemperatur der Schatten.</translation>
    </message>
    <message>
        <source>tooltip LUT balance shadow hue Slider</source>
        <translation>Dreht die Farbtöne der Schatten.</translation>
    </message>
    <message>
        <source>tooltip LUT balance shadow rybhue Slider</source>
        <translation>Dreht die Farbtöne der Schatten auf dem Rot-Gelb-Blau-Farbkreis.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Slider</source>
        <translation>Dreht den Farbton der Rottöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Saturation Slider</source>
        <translation>Sättigung der Rottöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Brightness Slider</source>
        <translation>Helligkeit der Rottöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Contrast Slider</source>
        <translation>Kontrast der Rottöne.</translation>
    </message>
    <message>
        <source>tooltip LUT balance yellow Slider</source>
        <translation>Dreht den Farbton der Gelbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Saturation Slider</source>
        <translation>Sättigung der Gelbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Brightness Slider</source>
        <translation>Helligkeit der Gelbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Contrast Slider</source>
        <translation>Kontrast der Gelbtöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Slider</source>
        <translation>Dreht den Farbton der Grüntöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Saturation Slider</source>
        <translation>Sättigung der Grüntöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Brightness Slider</source>
        <translation>Helligkeit der Grüntöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Contrast Slider</source>
        <translation>Kontrast der Grüntöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Slider</source>
        <translation>Dreht den Farbton der Cyantöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Saturation Slider</source>
        <translation>Sättigung der Cyantöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Brightness Slider</source>
        <translation>Helligkeit der Cyantöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Contrast Slider</source>
        <translation>Kontrast der Cyantöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Slider</source>
        <translation>Dreht den Farbton der Blautöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Saturation Slider</source>
        <translation>Sättigung der Blautöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Brightness Slider</source>
        <translation>Helligkeit der Blautöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Contrast Slider</source>
        <translation>Kontrast der Blautöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Slider</source>
        <translation>Dreht den Farbton der Magentatöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Saturation Slider</source>
        <translation>Sättigung der Magentatöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Brightness Slider</source>
        <translation>Helligkeit der Magentatöne.</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Contrast Slider</source>
        <translation>Kontrast der Magentatöne.</translation>
    </message>
    <message>
        <source>tooltip LUT protect lights Slider</source>
        <translation>Hält die LUT von den Lichtern fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect midtones Slider</source>
        <translation>Hält die LUT von den Mitteltönen fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect shadows Slider</source>
        <translation>Hält die LUT von den Schatten fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect saturation Slider</source>
        <translation>Hält die LUT von gesättigten Farben fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect skin Slider</source>
        <translation>Hält die LUT von Hauttönen fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky Slider</source>
        <translation>Hält die LUT vom Himmel fern.</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky organic</source>
        <translation>Hält die LUT von Blattwerk fern.</translation>
    </message>
    <message>
        <source>NN name</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>LUT Add Database Dialog</source>
        <translation>LUT Stil speichern</translation>
    </message>
    <message>
        <source>LUT Enter Name:</source>
        <translation>Name des Stils:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Name ungueltig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Name darf nicht leer sein, nicht mit einem Punkt beginnen und keine Schraegstriche, &quot;..&quot; oder Steuerzeichen enthalten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Stil ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein LUT Stil mit diesem Namen existiert bereits. Ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT speichern fehlgeschlagen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der LUT Stil konnte nicht gespeichert werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Preset löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KI-Modell fehlt: %1 lässt das Bild unverändert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht lesbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein LUT vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es sind keine LUT Stile gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Browser trotz Verlust der aktuellen Einstellungen starten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Profile vorhanden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es sind keine Profile für die Anzeige vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LUT Datenbank-Pfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pfad gesetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Ueberschreiben nicht moeglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN System KI-Netzwerke koennen nicht ueberschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Add Database Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Enter Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Name ungueltig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Netzwerk ersetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein KI-Netzwerk mit diesem Namen existiert bereits. Ersetzen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Loeschen nicht moeglich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN System KI-Netzwerke koennen nicht geloescht werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Preset löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Wollen Sie das aktuell ausgewählte KI-Netzwerk löschen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NN Datenbank-Pfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der NN Datenbankpfad wurde gesetzt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ordner konnte nicht angelegt werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIFF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>PNG 16-Bit (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1 nennt eine zweite, andere Größe (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1: der Wertebereich (%2) braucht endliche Zahlen, je Kanal ein Maximum über dem Minimum und nur eine Angabe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1 beginnt einen 1D-Teil; gelesen werden nur 3D-LUTs.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Voreinstellung A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Voreinstellung B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Die erste Voreinstellung.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Die zweite Voreinstellung.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Die kombinierte Voreinstellung.</translation>
    </message>
    <message>
        <source>Es gibt keine ladbare Voreinstellung, die kombiniert werden kann.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Die kombinierte Voreinstellung konnte nicht gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Favourit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suchfilter setzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Voreinstellung %1 ist eine Verknüpfung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben Sie einen Suchfilter für diese Voreinstellung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Alle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monochrome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished">3D {3D?}</translation>
    </message>
    <message>
        <source>Landschaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spoitlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget tarvo</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>Voreinstellungen kombinieren</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>Voreinstellungen importieren/exportieren</translation>
    </message>
    <message>
        <source>tooltip Galerie erstellen</source>
        <translation>Erstellt eine Galerie der gewählten Voreinstellungen.</translation>
    </message>
    <message>
        <source>tooltip PresetBrowser erstellen</source>
        <translation>Öffnet den Varianten-Browser mit den gewählten Voreinstellungen.</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Kombiniert zwei Voreinstellungen zu einer neuen.</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Importiert Voreinstellungen aus Dateien.</translation>
    </message>
    <message>
        <source>Tooltip Shop</source>
        <translation>Öffnet den Voreinstellungs-Shop.</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Exportiert die gewählten Voreinstellungen in eine Datei.</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Filtert die Voreinstellungen nach Namen.</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Filtert die Voreinstellungen nach Suchbegriff.</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Die Voreinstellungen: zum Anwenden anklicken.</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Ergebnisbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist keine berechnete Belichtungsreihe geladen. Bitte zuerst Bilder laden und berechnen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarvo Fusion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>created with</source>
        <translation>erstellt mit</translation>
    </message>
    <message>
        <source>Galerie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Seite der Galerie konnte nicht geschrieben werden:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht gespeicherte Presets:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Voreinstellungen importieren</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht als %1 gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Im Benutzerordner %1 kann keine neue Voreinstellung angelegt werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Kopie der Voreinstellung konnte nicht als %1 gespeichert werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellung verschieben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Dateien %1 und %2 konnten nicht getauscht werden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Erkennt bewegte Objekte Bereich für Bereich (lokale Median-Schwellwert-Bitmaps).</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Art der Bewegung in der Szene.</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Stärke der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Schärfe der Kanten der Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Behandelt die Reihe als 360-Grad-Panorama.</translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost Gradient Slider</source>
        <translation>Größe des Verlaufs.</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeGhost GradientMinimum Slider</source>
        <translation>Geringste Stärke des Verlaufs.</translation>
    </message>
    <message>
        <source>RAW-Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optionen Groupbox</source>
        <translation>Optionen zum Lesen von RAW-Dateien.</translation>
    </message>
    <message>
        <source>automatische Farb-Normalisierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip RAW auto-Normalize </source>
        <translation>Normalisiert die Farben der RAW-Datei automatisch.</translation>
    </message>
    <message>
        <source>Kameradislay Anpassung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip RAW ajpgprvlum</source>
        <translation>Passt die Helligkeit an das Vorschaubild der Kamera an.</translation>
    </message>
    <message>
        <source>automatische Optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip RAW auto-Optimize </source>
        <translation>Optimiert die RAW-Datei automatisch.</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Dreht das Bild nach seiner Exif-Ausrichtung.</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Rauschminderung der RAW-Dateien.</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Normale Qualität der Rauschminderung.</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Hohe Qualität der Rauschminderung.</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Beste Qualität der Rauschminderung, am langsamsten.</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Von der Rauschminderung erhaltene Schärfe.</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Entrauscht dunklere Bilder der Reihe stärker.</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Entfernt Hotpixel des Sensors.</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimiert die Belichtung der RAW-Dateien.</translation>
    </message>
    <message>
        <source>Belichtung optimieren Tarvo</source>
        <translation>Belichtung optimieren</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren Tarvo</source>
        <translation>Optimiert die Belichtung jedes Bildes.</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Optimiert die Farben dunkelgrauer Bereiche.</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Holt Details in den Lichtern zurück.</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Verwendet die ursprünglichen Sensordaten der RAW-Datei.</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Ausrichtung der Bilder der Reihe.</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Schnelle Ausrichtung.</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Normale Ausrichtung.</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Genaue Ausrichtung.</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Sehr genaue Ausrichtung, langsam.</translation>
    </message>
    <message>
        <source>Qualität ultra PLUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra plus</source>
        <translation>Genaueste Ausrichtung, sehr langsam.</translation>
    </message>
    <message>
        <source>Detail-Typ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtung MTBsize</source>
        <translation>Größe der Zellen der Schwellwert-Bitmap.</translation>
    </message>
    <message>
        <source>MTB Size 2</source>
        <translation>MTB-Größe 2</translation>
    </message>
    <message>
        <source>MTB Size 4</source>
        <translation>MTB-Größe 4</translation>
    </message>
    <message>
        <source>MTB Size 6</source>
        <translation>MTB-Größe 6</translation>
    </message>
    <message>
        <source>automatischer Zuschnitt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW automatischer Zuschnitt</source>
        <translation>Schneidet die von der Ausrichtung hinterlassenen leeren Ränder ab.</translation>
    </message>
    <message>
        <source>Interpolation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation, die Ausrichtungsartefakte mindert.</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>Interpolation: keine</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Interpolation: linear</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Interpolation: quadratisch</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Interpolation: kubisch</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>Interpolation: S-Kurve</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Interpolation: S-Kurve quadratisch</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Interpolation: S-Kurve kubisch</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Korrigiert den Versatz zwischen den Bildern.</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Korrigiert die Drehung zwischen den Bildern.</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Zoom</source>
        <translation>Korrigiert die Maßstabsänderung zwischen den Bildern.</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Korrigiert örtliche Bewegung und Scherung.</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Korrigiert feinste Versätze.</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Genauigkeit der Ausrichtung.</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Wie weit die Ausrichtung sucht.</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Sucht die Ausrichtung mit einem genetischen Algorithmus.</translation>
    </message>
    <message>
        <source>Achtung: Lange Berechnungszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Entwicklung tarvo</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Einstellungen für Landschaften.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Einstellungen für Architektur.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Einstellungen für Nachtaufnahmen.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Einstellungen für Porträts.</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Einstellungen für alte Gewölbe.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Einstellungen für Innenaufnahmen.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Einstellungen für Pflanzen.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Einstellungen für Gewässer.</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Einstellungen für Makroaufnahmen.</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Bildtyp</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Art der Szene: setzt passende Werte.</translation>
    </message>
    <message>
        <source>Korrekturbilder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Korrekturbilder Groupbox</source>
        <translation>Dunkel- und Weißbilder, die den Sensor korrigieren.</translation>
    </message>
    <message>
        <source>Darkframe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip DarkFramePath LineEdit</source>
        <translation>Pfad des Dunkelbildes.</translation>
    </message>
    <message>
        <source>Tooltip DarkFrame PathSelect</source>
        <translation>Wählt das Dunkelbild.</translation>
    </message>
    <message>
        <source>Flatframe:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip FlatFramePath LineEdit</source>
        <translation>Pfad des Weißbildes.</translation>
    </message>
    <message>
        <source>Tooltip FlatFrame PathSelect</source>
        <translation>Wählt das Weißbild.</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Skaliert die Bilder beim Laden.</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Skalierung in Prozent.</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Skalierungsmethode.</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Farbraum der Entwicklung.</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>Farbraum.</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Weißabgleich der RAW-Dateien.</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Lichtquelle des Weißabgleichs.</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Farbtemperatur des Weißabgleichs.</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Zeigt dieses Fenster bei jedem Laden von RAW-Dateien.</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tarvo Topic</source>
        <translation>Einstellungen der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow tarvo</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow AllowScaling</source>
        <translation>Skalierung erlauben</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>Exif-Ausrichtung</translation>
    </message>
    <message>
        <source>Darkframe auswaehlen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flatframe auswaehlen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton1</source>
        <translation>Geisterbildkorrektur im unteren Bildbereich.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton2</source>
        <translation>Geisterbildkorrektur im oberen Bildbereich.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton3</source>
        <translation>Geisterbildkorrektur im linken Bildbereich.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton4</source>
        <translation>Geisterbildkorrektur im rechten Bildbereich.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton5</source>
        <translation>Geisterbildkorrektur im zentralen Bildbereich.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton6</source>
        <translation>Geisterbildkorrektur am Bildrand.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton7</source>
        <translation>Geisterbildkorrektur im ganzen Bild.</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton8</source>
        <translation>Vom Benutzer gezeichnete Geisterbildkorrektur.</translation>
    </message>
    <message>
        <source>Colorspace sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB</source>
        <translation>Adobe RGB</translation>
    </message>
    <message>
        <source>Colorspace ProPhoto RGB</source>
        <translation>ProPhoto RGB</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB</source>
        <translation>Apple RGB</translation>
    </message>
    <message>
        <source>Colorspace Best RGB</source>
        <translation>Best RGB</translation>
    </message>
    <message>
        <source>Colorspace Wide Gamut RGB</source>
        <translation>Wide Gamut RGB</translation>
    </message>
    <message>
        <source>Colorspace Colormatch RGB</source>
        <translation>Colormatch RGB</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB</source>
        <translation>NTSC RGB</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB</source>
        <translation>PAL/SECAM RGB</translation>
    </message>
    <message>
        <source>Colorspace Beta RGB</source>
        <translation>Beta RGB</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB</source>
        <translation>Bruce RGB</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB</source>
        <translation>CIE RGB</translation>
    </message>
    <message>
        <source>Colorspace Don RGB 4</source>
        <translation>Don RGB 4</translation>
    </message>
    <message>
        <source>Colorspace ECI RGB</source>
        <translation>ECI RGB</translation>
    </message>
    <message>
        <source>Colorspace Ekta Space PS5</source>
        <translation>Ekta Space PS5</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB</source>
        <translation>SMPTE-C RGB</translation>
    </message>
    <message>
        <source>Colorspace sRGB-D65</source>
        <translation>sRGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB-D65</source>
        <translation>Adobe RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB-D65</source>
        <translation>Apple RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB-D65</source>
        <translation>Bruce RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB-D65</source>
        <translation>PAL/SECAM RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB-D65</source>
        <translation>SMPTE-C RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB-C</source>
        <translation>NTSC RGB-C</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB-E</source>
        <translation>CIE RGB-E</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-Spline, erste Ordnung</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>kubischer B-Spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>kubisch</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc-Filter</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>RAW-Formate</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Wählen Sie einen Kamerahersteller.</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Öffnet die Liste der RAW-Formate im Webbrowser.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Unterstützte RAW-Formate</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRShortcutWindow</name>
    <message>
        <source>Category [Menu]</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Category [Other]</source>
        <translation>Bildansicht</translation>
    </message>
    <message>
        <source>Category [RawModule]</source>
        <translation>RAW-Modul</translation>
    </message>
    <message>
        <source>Category [HistoryViewer]</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Category [HDRAlgorithmBrowser]</source>
        <translation>Variantenbrowser</translation>
    </message>
    <message>
        <source>Category [PaintToolBar]</source>
        <translation>Malwerkzeuge</translation>
    </message>
    <message>
        <source>Category [SelectivePainter]</source>
        <translation>Selektiver Pinsel</translation>
    </message>
    <message>
        <source>Category [StencilPainter]</source>
        <translation>Schablonen</translation>
    </message>
    <message>
        <source>Category [GeometryPainter]</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>Category [ColorModule]</source>
        <translation>Farbmodul</translation>
    </message>
    <message>
        <source>Category [CropWindow]</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Shortcut Window Title</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip im Browser öffnen</source>
        <translation>Öffnet die Liste der Tastenkürzel im Webbrowser.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut Window verlassen</source>
        <translation>Schließt die Liste der Tastenkürzel.</translation>
    </message>
    <message>
        <source>KEY_PgU</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>KEY_PgD</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>KEY_Up</source>
        <translation>Pfeil hoch</translation>
    </message>
    <message>
        <source>KEY_Down</source>
        <translation>Pfeil runter</translation>
    </message>
    <message>
        <source>KEY_Left</source>
        <translation>Pfeil links</translation>
    </message>
    <message>
        <source>KEY_Right</source>
        <translation>Pfeil rechts</translation>
    </message>
    <message>
        <source>KEY_Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>KEY_Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>KEY_Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>KEY_Del</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>KEY_Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>KEY_Enter</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>KEY_Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>KEY_End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Shortcut Title</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>[Menu]helpAct</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>[Menu]htmlhelpAct</source>
        <translation>Online-Hilfe</translation>
    </message>
    <message>
        <source>[Menu]newprojectact</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>[Menu]openProjectAct</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAct</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>[Menu]saveProjectAsAct</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>[Menu]loadImageAct</source>
        <translation>Einzelbild laden</translation>
    </message>
    <message>
        <source>[Menu]loadExposureLatitudeAct</source>
        <translation>Belichtungsreihe laden</translation>
    </message>
    <message>
        <source>[Menu]saveResultImageAct</source>
        <translation>Ergebnisbild speichern</translation>
    </message>
    <message>
        <source>[Menu]printResultImageAct</source>
        <translation>Ergebnisbild drucken</translation>
    </message>
    <message>
        <source>[Menu]clipboardResultImageAct</source>
        <translation>Ergebnisbild in die Zwischenablage</translation>
    </message>
    <message>
        <source>[Menu]sendResultImageToAct</source>
        <translation>Ergebnisbild senden an</translation>
    </message>
    <message>
        <source>[Menu]exportExposureSeriesAct</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>[Menu]createExposureSeriesAct</source>
        <translation>Belichtungsreihe erzeugen</translation>
    </message>
    <message>
        <source>[Menu]setUndoAct</source>
        <translation>Undo-Punkt speichern</translation>
    </message>
    <message>
        <source>[Menu]getUndoAct</source>
        <translation>Undo-Punkt laden</translation>
    </message>
    <message>
        <source>[Menu]timelineWindowAct</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>[Menu]exitAct</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>[Menu]rawModuleAct</source>
        <translation>RAW-Modul</translation>
    </message>
    <message>
        <source>[Menu]editExposureLatitudeAct</source>
        <translation>Belichtungsreihe bearbeiten</translation>
    </message>
    <message>
        <source>[Menu]editWeightMapsAct</source>
        <translation>Gewichtungskarten bearbeiten</translation>
    </message>
    <message>
        <source>[Menu]postProcessingAct</source>
        <translation>Nachbearbeitung</translation>
    </message>
    <message>
        <source>[Menu]rawDevelopmentAct</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>[Menu]restoreDefaultWindowStateAct</source>
        <translation>Fensterpositionen zurücksetzen</translation>
    </message>
    <message>
        <source>[Menu]propertiesAct</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>[Menu]batchProcessingAct</source>
        <translation>Stapelverarbeitung</translation>
    </message>
    <message>
        <source>[Menu]homepageAct</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>[Menu]aboutAct</source>
        <translation>Über dieses Programm</translation>
    </message>
    <message>
        <source>[Menu]showExifAct</source>
        <translation>EXIF-Informationen anzeigen</translation>
    </message>
    <message>
        <source>[Menu]showHistogramMenuAct</source>
        <translation>Histogramm anzeigen</translation>
    </message>
    <message>
        <source>[Menu]showFullscreenAct</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>[Menu]frameColorAct</source>
        <translation>Rahmenfarbe</translation>
    </message>
    <message>
        <source>[Other]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[Other]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[Other]zoomFitToScreen</source>
        <translation>An Bildschirm anpassen</translation>
    </message>
    <message>
        <source>[Other]zoomActualSize</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>[Other]magnifierLock</source>
        <translation>Lupe feststellen</translation>
    </message>
    <message>
        <source>[RawModule]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[RawModule]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[HistoryViewer]previousPage</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>[HistoryViewer]nextPage</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>[HistoryViewer]toStart</source>
        <translation>Zum ersten Eintrag</translation>
    </message>
    <message>
        <source>[HistoryViewer]toEnd</source>
        <translation>Zum letzten Eintrag</translation>
    </message>
    <message>
        <source>[HistoryViewer]toPrev</source>
        <translation>Vorheriger Eintrag</translation>
    </message>
    <message>
        <source>[HistoryViewer]toNext</source>
        <translation>Nächster Eintrag</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]moveLeft</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]moveRight</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]moveUp</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]moveDown</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]toStart</source>
        <translation>Zum Anfang</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]toCenter</source>
        <translation>Zur Mitte</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]delete</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]compress</source>
        <translation>Zusammenfassen</translation>
    </message>
    <message>
        <source>[HDRAlgorithmBrowser]reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintColorRedAct</source>
        <translation>Rote Farbe</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintColorGreenAct</source>
        <translation>Grüne Farbe</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintColorBlueAct</source>
        <translation>Blaue Farbe</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintBrushAct</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintStampAct</source>
        <translation>Stempel</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSoftenAct</source>
        <translation>Weichzeichnen</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintFlatAct</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintEraseAct</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeMinusAct</source>
        <translation>Pinsel kleiner</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizePlusAct</source>
        <translation>Pinsel größer</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeSmallAct</source>
        <translation>Pinselgröße klein</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeSmallMediumAct</source>
        <translation>Pinselgröße klein bis mittel</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeMediumAct</source>
        <translation>Pinselgröße mittel</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeMediumLargeAct</source>
        <translation>Pinselgröße mittel bis groß</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintSizeLargeAct</source>
        <translation>Pinselgröße groß</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintFullDeGhostAct</source>
        <translation>Alles entgeisten</translation>
    </message>
    <message>
        <source>[PaintToolBar]paintFullEraseAct</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>[SelectivePainter]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[SelectivePainter]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[SelectivePainter]zoom1To1</source>
        <translation>Zoom 1:1</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeAdd</source>
        <translation>Zur Maske hinzufügen</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeAddClip</source>
        <translation>Zur Maske hinzufügen, begrenzt</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeSubtract</source>
        <translation>Von der Maske abziehen</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeSubtractClip</source>
        <translation>Von der Maske abziehen, begrenzt</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeSmooth</source>
        <translation>Maske glätten</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModePick</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>[SelectivePainter]paintModeFill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushModeFill</source>
        <translation>Füllender Pinsel</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushModeRaycast</source>
        <translation>Kantenfolgender Pinsel</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSizeMinusB</source>
        <translation>Pinsel kleiner</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSizePlusB</source>
        <translation>Pinsel größer</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSizeMinusBFast</source>
        <translation>Pinsel viel kleiner</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSizePlusBFast</source>
        <translation>Pinsel viel größer</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushOpacityMinus</source>
        <translation>Weniger Deckkraft</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushOpacityPlus</source>
        <translation>Mehr Deckkraft</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushEdgeDetectMinus</source>
        <translation>Weniger Kantenerkennung</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushEdgeDetectPlus</source>
        <translation>Mehr Kantenerkennung</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSoftnessMinus</source>
        <translation>Pinsel härter</translation>
    </message>
    <message>
        <source>[SelectivePainter]brushSoftnessPlus</source>
        <translation>Pinsel weicher</translation>
    </message>
    <message>
        <source>[SelectivePainter]undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>[SelectivePainter]toggleMaskOpacity</source>
        <translation>Maskendeckkraft ein oder aus</translation>
    </message>
    <message>
        <source>[StencilPainter]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[StencilPainter]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[StencilPainter]moveLeft</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>[StencilPainter]moveRight</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>[StencilPainter]moveUp</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>[StencilPainter]moveDown</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>[StencilPainter]selectPrevious</source>
        <translation>Vorherige Schablone wählen</translation>
    </message>
    <message>
        <source>[StencilPainter]selectNext</source>
        <translation>Nächste Schablone wählen</translation>
    </message>
    <message>
        <source>[StencilPainter]enableStencils</source>
        <translation>Schablonen ein oder aus</translation>
    </message>
    <message>
        <source>[StencilPainter]newStencil</source>
        <translation>Neue Schablone</translation>
    </message>
    <message>
        <source>[StencilPainter]deleteSelected</source>
        <translation>Gewählte Schablone entfernen</translation>
    </message>
    <message>
        <source>[StencilPainter]sizePlus</source>
        <translation>Größer</translation>
    </message>
    <message>
        <source>[StencilPainter]sizeMinus</source>
        <translation>Kleiner</translation>
    </message>
    <message>
        <source>[GeometryPainter]moveLeft</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>[GeometryPainter]moveRight</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>[GeometryPainter]moveUp</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>[GeometryPainter]moveDown</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>[GeometryPainter]selectPrevious</source>
        <translation>Vorheriges Element wählen</translation>
    </message>
    <message>
        <source>[GeometryPainter]selectNext</source>
        <translation>Nächstes Element wählen</translation>
    </message>
    <message>
        <source>[GeometryPainter]deleteSelected</source>
        <translation>Gewähltes Element entfernen</translation>
    </message>
    <message>
        <source>[GeometryPainter]displayNone</source>
        <translation>Keine Elemente anzeigen</translation>
    </message>
    <message>
        <source>[GeometryPainter]displaySelected</source>
        <translation>Gewähltes Element anzeigen</translation>
    </message>
    <message>
        <source>[GeometryPainter]displayAll</source>
        <translation>Alle Elemente anzeigen</translation>
    </message>
    <message>
        <source>[ColorModule]zoomIn</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>[ColorModule]zoomOut</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>[ColorModule]zoom1To1</source>
        <translation>Zoom 1:1</translation>
    </message>
    <message>
        <source>[ColorModule]newLayer</source>
        <translation>Neue Ebene</translation>
    </message>
    <message>
        <source>[ColorModule]deleteLayer</source>
        <translation>Ebene entfernen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer1</source>
        <translation>Ebene 1 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer2</source>
        <translation>Ebene 2 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer3</source>
        <translation>Ebene 3 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer4</source>
        <translation>Ebene 4 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer5</source>
        <translation>Ebene 5 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer6</source>
        <translation>Ebene 6 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer7</source>
        <translation>Ebene 7 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer8</source>
        <translation>Ebene 8 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer9</source>
        <translation>Ebene 9 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]openLayer10</source>
        <translation>Ebene 10 öffnen</translation>
    </message>
    <message>
        <source>[ColorModule]moveLayerUp</source>
        <translation>Ebene nach oben</translation>
    </message>
    <message>
        <source>[ColorModule]moveLayerDown</source>
        <translation>Ebene nach unten</translation>
    </message>
    <message>
        <source>[ColorModule]pickSourceColor</source>
        <translation>Quellfarbe aufnehmen</translation>
    </message>
    <message>
        <source>[ColorModule]pickDestinationColor</source>
        <translation>Zielfarbe aufnehmen</translation>
    </message>
    <message>
        <source>[ColorModule]invertSelection</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>[ColorModule]showMask</source>
        <translation>Maske anzeigen</translation>
    </message>
    <message>
        <source>[ColorModule]saveMask</source>
        <translation>Maske speichern</translation>
    </message>
    <message>
        <source>[ColorModule]copyToClipboard</source>
        <translation>In die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>[ColorModule]pasteFromClipboard</source>
        <translation>Aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>[ColorModule]resetLayer</source>
        <translation>Ebene zurücksetzen</translation>
    </message>
    <message>
        <source>[CropWindow]moveLeft</source>
        <translation>Nach links</translation>
    </message>
    <message>
        <source>[CropWindow]moveRight</source>
        <translation>Nach rechts</translation>
    </message>
    <message>
        <source>[CropWindow]moveUp</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>[CropWindow]moveDown</source>
        <translation>Nach unten</translation>
    </message>
</context>
<context>
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Schließt das Statistikfenster.</translation>
    </message>
</context>
<context>
    <name>HDRStyleSelectWindow</name>
    <message>
        <source>Interface Stil anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stil anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip ColorSelectLabel</source>
        <translation>Klicken oder ziehen Sie im Feld, um die Farbe der Oberfläche zu wählen.</translation>
    </message>
    <message>
        <source>Tooltip ColorLabel</source>
        <translation>Die gewählte Farbe.</translation>
    </message>
    <message>
        <source>helles Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip helles Design</source>
        <translation>Bietet die helle Variante des Farbfelds an.</translation>
    </message>
    <message>
        <source>rundes Design</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip rundes Design</source>
        <translation>Gibt der Oberfläche runde Ecken.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Übernehmen</source>
        <translation>Übernimmt den gewählten Stil und schließt das Fenster.</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Verwerfen</source>
        <translation>Schließt das Fenster, ohne den Stil zu ändern.</translation>
    </message>
</context>
<context>
    <name>HDRTMStyleWindow</name>
    <message>
        <source>TMStyle 1 Name</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>TMStyle 2 Name</source>
        <translation>Lebendig</translation>
    </message>
    <message>
        <source>TMStyle 3 Name</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>TMStyle 4 Name</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>TMStyle 5 Name</source>
        <translation>Dramatisch</translation>
    </message>
    <message>
        <source>Select a TMStyle Preset</source>
        <translation>Tone-Mapping-Stil wählen</translation>
    </message>
    <message>
        <source>Welchen HDR-Stil bevorzugen Sie?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tooltip TMStyleButtonPreset auswählen</source>
        <translation>Wählt diesen Stil.</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Lädt diesen Timeline-Punkt.</translation>
    </message>
    <message>
        <source>tooltip Timeline-Notiz editieren</source>
        <translation>Bearbeitet die Notiz dieses Timeline-Punkts.</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Löscht diesen Timeline-Punkt.</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notiz eintragen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geben Sie eine Notiz ein:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nein</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HDRWelcomeWindow</name>
    <message>
        <source>Willkommen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip Checkbox immer anzeigen</source>
        <translation>Zeigt dieses Fenster bei jedem Start.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome verlassen</source>
        <translation>Schließt das Willkommensfenster.</translation>
    </message>
</context>
<context>
    <name>HandOffText</name>
    <message>
        <source>Die Byte-Reihenfolge-Markierung am Dateianfang steht für %1, die XML-Deklaration nennt aber „%2“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei ist in %1 geschrieben (ihr erstes Zeichen „&lt;“), die XML-Deklaration nennt aber „%2“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die XML-Deklaration nennt „%1“, die Datei ist aber nicht in dieser Kodierung geschrieben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die XML-Deklaration nennt die unbekannte Kodierung „%1“.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: Die Bytefolge %3 ist in der Kodierung %4 nicht gültig.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotpixel werden entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkle Bereiche werden optimiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißabgleich wird berechnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen wird berechnet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageFileCheck</name>
    <message>
        <source>die Datei ist kürzer, als ihre Kopfdaten angeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ungültige Kopfdaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ungültige komprimierte Bilddaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mehrteilige oder tiefe OpenEXR-Dateien werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die angegebene Bildgröße passt nicht zur Dateigröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Bilddaten decken das Bild nicht ab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-komprimierte Rohdaten in %1 Kacheln werden nur in DNG-Dateien unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-komprimierte Rohdaten in %1 Streifen werden nur in DNG-Dateien unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deflate-komprimierte DNG-Rohdaten werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der JPEG-Datenstrom von Kachel %1 der Rohdaten ist beschädigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der JPEG-Datenstrom von Streifen %1 der Rohdaten ist beschädigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unkomprimierte Rohdaten in %1 Streifen mit Lücken dazwischen werden nur in DNG-Dateien unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten mit ungleichen Bits je Farbwert (%1) werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten mit Feldern für Streifen und für Kacheln zugleich werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verlustfrei JPEG-komprimierte Rohdaten in Kacheln, die breiter sind als das Bild, werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verlustfrei JPEG-komprimierte Rohdaten aus einer Komponente werden nur in DNG-Dateien unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten aus einem Farbwert je Pixel ohne Farbfilter (einfarbige Rohdaten) werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unkomprimierte Rohdaten in Kacheln mit getrennten Farbebenen werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten mit dem Farbfiltermuster %1 (ohne zweimal Grün diagonal) werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM mit 0 Zeichen je Pixel und mehr als einer Farbe wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Farbe %1 enthält ein Nullbyte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Farbe %1 ist kürzer als ihr Schlüssel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: der Farbwert „%2“ der Farbe %1 wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: die Farbe %1 hat keinen Farbwert (Schlüssel „c“)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Farbe %1 ist länger als 4096 Zeichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Zeile %1 enthält ein Nullbyte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Pixel %2 von Zeile %1 hat keine der Farben der Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: Zeile %1 ist kürzer als die Breite des Bildes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SGI-Bilder mit 16 Bit je Kanal werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCX-Bilder mit %1 Bit je Ebene und der Ebenenzahl %2 werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten in Kacheln von %1 x %2 Pixeln zu %3 Bit sind zu groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rohdaten in Streifen von %1 x %2 Pixeln zu %3 Bit sind zu groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfiltermuster mit einer Wiederholung von %1 x %2 (kein wiederholtes Bayer-Muster) werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfiltermuster mit einer Wiederholung von %1 x %2 werden nur in DNG-Dateien unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DDS-Dateien ohne RGB-Farbwerte und ohne Kompression (Helligkeit, Alpha allein, YUV) werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DDS-Dateien mit der Kompression %1 werden nicht unterstützt (nur DXT1, DXT3 und DXT5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DDS-Dateien mit %1 Bit je Pixel werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DDS-Dateien mit %1 Bit je Pixel und den Farbmasken %2 werden nicht unterstützt (nur Kanäle aus höchstens 16 aufeinanderfolgenden Bits)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Eintrag %1 (Tag %2) eines Bildverzeichnisses hat mehr Werte, als die Datei enthält</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XPM: der Farbname „%2“ der Farbe %1 ist keine X11-Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Eintrag %1 (Tag %2, Typ %3, Anzahl %4) eines Bildverzeichnisses wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Eintrag %1 (Tag %2) eines Bildverzeichnisses mit dem Wert %3 wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageFiles</name>
    <message>
        <source>Die Datei %1 kann nicht geöffnet werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Datei %1 ist kein lesbares Bild.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilddatei %1 ist beschädigt oder unvollständig: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die angegebene Bildgröße passt nicht zur Dateigröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Bilddatei %1 kann nicht gelesen werden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein lesbares Bildformat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Bilddaten bestehen aus zu vielen Durchgängen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Bilddaten sind fehlerhaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16-Bit-Gleitkommawerte mit %1 Kanälen, Farbmodell %2 und Kompression %3 werden nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die angegebene Kachelgröße passt nicht zur Bildgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder ist an der Datei gescheitert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Dekodieren braucht mehr Speicher, als für diese Datei vorgesehen ist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Dekodieren dauert zu lange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder hat ein ungültiges Ergebnis geliefert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Dekodierprogramm tarvo-decoder fehlt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder ist abgestürzt (Signal %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder ist an der Datei gescheitert (Exit-Code %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeile %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeilen %1 bis %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder hat Teile des Vorschaubildes nicht geschrieben (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Decoder hat Teile des Bildes nicht geschrieben (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Decoder legt für diese Kopfdaten kein Bild an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: diese Variante des Formats wird nicht unterstützt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: die Datei trägt nicht die Kennung des Formats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Decoder lehnt die Kopfdaten ab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Decoder lehnt die Farbtabelle ab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Decoder meldet beschädigte Bilddaten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Laden wurde abgebrochen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: der Decoder hat kein Bild geliefert (die Datei ist beschädigt oder eine Variante des Formats, die er nicht liest)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasureModule::CMeasureControls</name>
    <message>
        <source>Elemente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linie %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasureModule::CPageControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasureModule::CRadarControls</name>
    <message>
        <source>Übersicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gridtype None</source>
        <translation>Kein Gitter</translation>
    </message>
    <message>
        <source>Gridtype Rectangle</source>
        <translation>Rechteckgitter</translation>
    </message>
    <message>
        <source>Gridtype Circle</source>
        <translation>Kreisgitter</translation>
    </message>
    <message>
        <source>Gittergröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nur Gitter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasureModule::CTopControls</name>
    <message>
        <source>Referenzbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referenzbild laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profil %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referenzlänge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>Tonemapping Fattal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>klein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>groß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtkompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makrodetail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mikrodetail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Wählt, wie das Ergebnis des Filters mit dem Bild gemischt wird.</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Der Bildbereich, auf den der Filter wirkt.</translation>
    </message>
    <message>
        <source>AI JpgArtifacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Optimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Compress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Microdetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Sharpen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Denoise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI ColorBalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI DayToNight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Sunlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Glamour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI ColorAge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Landscape Autumn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Landscape BW2Col</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Landscape IRPurple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Landscape Sunset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AI Landscape Winter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske glätten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luminanz addieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske invertieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske anzeigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luminanz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scharf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Farbanteil Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Farbanteil Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Farbanteil Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - MinMax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Gradation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - NonDetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NonDetails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Verlauf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schmal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>breit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">3D {0?}</translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished">3D {100?}</translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Vignette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Hauttöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hauttöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wenige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>viele</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Hauttöne schützen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - Himmelsfarben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelsfarben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske - organisches Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organisches Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mask Schärfen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mask Entrauschen Artifacts (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artefakte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mask Entrauschen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>adaptive Bildschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rauschreduktion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwacklungen reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwacklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwacklungen reduzieren (Farbe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (UHD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (U2HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Gap Fill)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grenzwert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glätten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details restaurieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Flächen glätten)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (soften)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konturen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished">3D {1?}</translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished">3D {10?}</translation>
    </message>
    <message>
        <source>Schärfen HD Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Chrominance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Luminance (UHD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfen Luminance (U2HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Varianz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen (Iterativ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (UHD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Chrominance (U2HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD iter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artefakte reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streuung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dither</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bewegungsunschärfe reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doppler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streckung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1:1</source>
        <translation type="unfinished">3D {1:1?}</translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spiegelung links-rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spiegelung oben-unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Twist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scheren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez entzerren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapez</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>anziehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abstoßen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glasscheibe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verwirbeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klarheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebel reduzieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spitzlichter wiederherstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>geringer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramm Abgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motiv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fraktales_Korn</source>
        <translation>Fraktales Korn</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analoges_Korn</source>
        <translation>Analoges Korn</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idx7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleach Bypass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veiling Glare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Wellen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LI Structure Typ</source>
        <translation>Wählt die Struktur, die über das Bild gelegt wird.</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LI Structure Prägung</source>
        <translation>Wie tief die Struktur in das Bild geprägt wird.</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LI Structure Unschärfe</source>
        <translation>Zeichnet die Struktur weich.</translation>
    </message>
    <message>
        <source>Struktur (Leinen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LI Structure Feinheit</source>
        <translation>Maßstab der Struktur, von fein bis grob.</translation>
    </message>
    <message>
        <source>Randschatten ausgleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung einstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-10 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 EV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Justieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1 ev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 ev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local Contrast (Mask)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luminanz Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helligkeit ebnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basisfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiche Kontur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichttuner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percentile justieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradationskurve (logarithm.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonwerte justieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tiefe Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Schatten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkle Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Mitteltöne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dunkle Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>helle Lichter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fraktales_Korn (HSV)</source>
        <translation>Fraktales Korn (HSV)</translation>
    </message>
    <message>
        <source>Fraktales_Korn (HSL)</source>
        <translation>Fraktales Korn (HSL)</translation>
    </message>
    <message>
        <source>Analoges_Korn (HSV)</source>
        <translation>Analoges Korn (HSV)</translation>
    </message>
    <message>
        <source>Analoges_Korn (HSL)</source>
        <translation>Analoges Korn (HSL)</translation>
    </message>
    <message>
        <source>Local Contour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Stoffe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Risse)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tooltip LI Structure Winkel</source>
        <translation>Dreht die Struktur.</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Metalle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Puzzle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarz-Weiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalisieren (RGB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbdynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbdynamik (Smart)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chromatische Korrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beugung Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beugung Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beugung Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kalt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung (RYB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton RYB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Violett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtöne belichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht/Schatten färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichter färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schatten färben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lila</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Breite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastellfarben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailtiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detailgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motive (Halloween)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flaggen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motive (Fußball)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbschema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbschema A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbschema B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbschema C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbschema D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB Transformation (autom.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB Transformation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbwert kalibrieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton korrigieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chrominanz ausgleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Gradation (logarithm.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gewogene Farbkanäle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Low-Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: High-Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Cross-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Indian Summer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Infrarot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Lith-Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Buttercream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Orton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fotostil: Dragan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Originalbild einblenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>automatischer lokaler Weißabgleich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Gamma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Rotanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Grünanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gamma Blauanteil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>graue Tinte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleichung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto-Reflektor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C64 Farben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tageszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jahreszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Januar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rote Augen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>manueller RGB-Punkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontale Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Länge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikale Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung (Farbe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbton Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verflüssigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kohäsion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kirlian Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kirlian Leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unruhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licht-Bokeh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Anaglyph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fokuspunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hinten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halbton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graustufen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>grau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Brennweite/Drehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brennweite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drehpunkt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Licht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Glanzlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Tiefennebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebelfarbe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anaglyph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beleuchtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-DepthOfField</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bereich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buntstiftzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linienstärke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linienhärte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstrakte Malerei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinsel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kaleidoskop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ornament</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fluktuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anziehung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polygonize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relief</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Umranden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auflösen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtfenster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtrahmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto Themen-Mosaik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Foto Mosaik</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kreidezeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blenden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blitz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flammen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hitze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rauch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wirbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselstriche</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselstriche (Aquarell)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemälde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>künstlerischer Kantenverstärker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wachsbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comic-Stil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solarisierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bleistiftzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unter Wasser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wassertiefe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0m</source>
        <translation type="unfinished">3D {0m?}</translation>
    </message>
    <message>
        <source>50m</source>
        <translation type="unfinished">3D {50m?}</translation>
    </message>
    <message>
        <source>Wave Distort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal Frequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal Frequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vertikal Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wellenreflektion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sin City Invers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sternenhimmel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Himmelschärfe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zunehmend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neumond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Würfel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linsenreflexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regenbogen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogen links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bogen rechts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bubble-Tea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinselzeichnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barock Gemälde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mandelbrot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FarbOffset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FarbStreuung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FarbTwirl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schnee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luftblasen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seifenblasen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarlicht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pop-Art</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pop-Art RYB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Psychedelic RYB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Depthmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z-UV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Raytrace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specularity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadowdepth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Struktur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Schneedecke</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Natürlich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lebendig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schwarzweiß</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Klare Landschaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kräftiger Kontrast</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>natural</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>color</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>monochrome</source>
        <translation>Monochrom</translation>
    </message>
    <message>
        <source>3d</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>glow</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>spotlight</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>natürlich, dezent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig, lebendig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>farbig, warm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>schwarzweiß, monochrom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>landschaft, klar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weich, leuchten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kontrast, kräftig</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME TARVO</source>
        <translation>Tarvo Korrel 6 Pro</translation>
    </message>
    <message>
        <source>VERSION_NAME_NEUTRAL TARVO</source>
        <translation>Tarvo Korrel</translation>
    </message>
    <message>
        <source>TARVO VERSION_PRO</source>
        <translation>6 Pro</translation>
    </message>
    <message>
        <source>Program</source>
        <comment>VERSION_NAME_NEUTRAL TARVO</comment>
        <translation>Tarvo Korrel</translation>
    </message>
    <message>
        <source>Program</source>
        <comment>TARVO VERSION_PRO</comment>
        <translation>6 Pro</translation>
    </message>
    <message>
        <source>V6.13.04017</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>Ladevorgang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe analysieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signifikanz-Prüfung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht signifikante Bilder entfernen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verlauf aktualisieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Druck wird vorbereitet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz exportieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus-Stack Erzeugung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schärfeprüfung der Bildsequenz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestapeltes Bild wird gespeichert...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textur erzeugen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Systemtexturen werden geladen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texturdatenbank einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neuberechnung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KI Himmel Maskieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KI Tiefenkarte erzeugen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VRML Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SafeSave</name>
    <message>
        <source>Die Datei %1 konnte nicht gespeichert werden: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein Ordner hat diesen Namen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Ordner fehlt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein Dateiname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nicht geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schreibfehler</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Arbeitskopie</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectivePainterTransfer::CElement</name>
    <message>
        <source>Selective Painter Transfer Window Image</source>
        <translation>Der aktuelle Inhalt des Ziels; beim Überfahren erscheint sein Composingbild.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Paste Mask Max</source>
        <translation>Behält an jedem Pixel den helleren Wert von Maske und Quelle.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Paste Mask Min</source>
        <translation>Behält an jedem Pixel den dunkleren Wert von Maske und Quelle.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Paste Mask MaxSubMin</source>
        <translation>Ersetzt die Maske durch den Unterschied zwischen Maske und Quelle.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Open Painter</source>
        <translation>Öffnet den selektiven Pinsel mit dieser Maske.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Paste Image</source>
        <translation>Ersetzt dieses Composingbild durch die Quelle.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Paste Mask</source>
        <translation>Ersetzt diese Maske durch die Quelle.</translation>
    </message>
</context>
<context>
    <name>SelectivePainterTransfer::CMainControls</name>
    <message>
        <source>Selective Painter Transfer Window Type Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Type Composite</source>
        <translation>Composing</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Type Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Type 3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Type Colorfilter</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Type Colorize</source>
        <translation>Einfärben</translation>
    </message>
</context>
<context>
    <name>SelectivePainterTransfer::CPageControls</name>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Close</source>
        <translation>Schließt das Fenster, ohne eine Maske zu wählen.</translation>
    </message>
</context>
<context>
    <name>SelectivePainterTransfer::CTopControls</name>
    <message>
        <source>tooltip Selective Painter Window Type Select Standard</source>
        <translation>Zeigt oder verbirgt die Masken für Ton- und Farbeffekte.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Colorfilter</source>
        <translation>Zeigt oder verbirgt die Farbfilter-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Colorize</source>
        <translation>Zeigt oder verbirgt die Einfärbe-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Composite</source>
        <translation>Zeigt oder verbirgt die Composing-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select Texture</source>
        <translation>Zeigt oder verbirgt die Textur-Masken.</translation>
    </message>
    <message>
        <source>tooltip Selective Painter Window Type Select 3D</source>
        <translation>Zeigt oder verbirgt die 3D-Maske.</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Current Image</source>
        <translation>Aktuelles Bild</translation>
    </message>
    <message>
        <source>Selective Painter Transfer Window Current Mask</source>
        <translation>Aktuelle Maske</translation>
    </message>
</context>
<context>
    <name>SelectivePainterTransfer::CTransfer</name>
    <message>
        <source>Selective Painter Transfer Window</source>
        <translation>Übertragung in den selektiven Pinsel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es gibt nichts zu übertragen: die Quelle enthält keine Bildpunkte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Ziel ist nicht verfügbar; es wurde nichts eingefügt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Quelle (%1 x %2) hat eine andere Größe als das Ziel (%3 x %4); es wurde nichts eingefügt.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Megapixel/Sekunde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen eingeladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In Belichtungsreihen geladene Bilddateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durchschnittliche Anzahl Bilddateien pro Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Höchste Anzahl von Bilddateien in einer Belichtungsreihe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Belichtungsreihen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihen per Drag &amp; Drop geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addons importiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addons entfernt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset-Gallery erstellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR-Painter aktiviert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildsequenzplayer geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histogramm geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vergleichsfenster geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lokale Anpassungen geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbmodul geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verlaufs-Browser geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Hochkontrast&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Optimal&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR Dynamik Automatik &apos;Komprimiert&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grenzpixelanzeige angesehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiefekarte angesehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web-Präsentationen erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D-Objekte nach VRML exportiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verschiebungen nachträglich ausgerichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation nachträglich ausgerichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom nachträglich ausgerichtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Tarvo Korrel Projektdatei</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>Alle umschalten</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>Nur diesen</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>Alle deaktivieren</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QListWidgetWithContextMenu</name>
    <message>
        <source>zurücksetzen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
