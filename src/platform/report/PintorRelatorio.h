#pragma once
// Paints laid-out pages with QPainter: on screen, on a printer, into a PDF.
#include "platform/report/Documento.h"

#include <QPointF>

class QPainter;
class QPrinter;

namespace vivez {

// Paints one page with `pxPorMm` device pixels per millimetre, the paper's
// top left corner at `origem` (device pixels).
void PintaPagina(QPainter& p, const Documento& doc, int pagina, double pxPorMm, QPointF origem = {});
// Writes every page into a PDF of the document's paper size. On failure
// returns false, says why in `erro` and leaves any former file as it was.
bool ExportaPdf(const Documento& doc, const QString& arquivo, QString* erro = nullptr);
// Writes the placed texts, one per line (Documento::comoTexto), as an ANSI text file.
bool ExportaTexto(const Documento& doc, const QString& arquivo, QString* erro = nullptr);
// Prints the pages the printer's range asks for (all when none).
bool ImprimeDocumento(const Documento& doc, QPrinter& impressora);

} // namespace vivez
