#pragma once
// The result of laying a report out: pages of placed items. Painting to the
// screen, the printer or a PDF works only from this, and so do tests.
#include "platform/report/MedidorTexto.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vivez {

enum class Alinhamento { Esquerda, Centro, Direita };

enum class TipoItem { Texto, Linha, Retangulo, Imagem };

struct ItemColocado {
    TipoItem tipo = TipoItem::Texto;
    QRectF area;                 // mm from the top left corner of the paper
    QString texto;
    // The whole text when `texto` is only the part of it that fitted (a field
    // cut to its width, the lines of a memo that fitted); empty otherwise.
    QString textoInteiro;
    FonteTexto fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QString banda;               // name of the band that printed it
    QString componente;          // name of the component (empty for band shading)
    double espessura = 0;        // lines and borders, points
    QColor corLinha;
    QColor corFundo;
    bool vertical = false;
    QImage imagem;
    bool manterProporcao = true;
    bool numeroPagina = false;   // `texto` is the pattern until the pages are counted
    int digitosPagina = 1;       // of the page number and count, zero-padded
};

struct PaginaDoc {
    std::vector<ItemColocado> itens;
};

struct Achado {
    int pagina;                  // from 0
    const ItemColocado* item;
};

// A text that does not print whole where it stands: cut to its width, or
// wider than its width and running over another item or off the paper.
struct TextoCortado {
    int pagina;                  // from 0
    QString banda;
    QString componente;
    QString texto;               // the whole text
    QString impresso;            // what printed
    QString sobre;               // the component it runs over; "papel" off the paper; empty when cut
    // "page 2, band Detalhe, component Nome: ..." for test messages.
    QString descricao() const;
};

class Documento {
public:
    QString nome;
    QString tituloJanela;
    QSizeF tamanhoPapel;         // mm
    bool paisagem = false;
    std::vector<PaginaDoc> paginas;

    int totalPaginas() const { return int(paginas.size()); }
    // Every item printed by the named component (case-insensitive), page by page.
    std::vector<Achado> procura(const QString& componente) const;
    // The texts of a component, in print order.
    QStringList textos(const QString& componente) const;
    // Every text of a page, top to bottom and left to right.
    QStringList textosPagina(int pagina) const;
    // One line per text: page;band;component;x;y;text (mm, one decimal; a
    // field holding ';' or '"' is quoted, its quotes doubled).
    QStringList comoTexto() const;
    // Every text that did not print whole: cut, or wider than its width and
    // running over a text, a vertical line or a border of the same page, or
    // off the paper. Page by page, in the order the items were placed.
    std::vector<TextoCortado> textosCortados() const;
};

} // namespace vivez
