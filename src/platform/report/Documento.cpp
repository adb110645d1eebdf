/*
 * Queries a laid-out document for tests and export: finds items by component name, lists the texts
 * of a page in reading order, writes one semicolon-separated line per text, and reports texts that
 * did not print whole. textosCortados measures each text with the shared MedidorTexto and compares
 * where its ink falls with the other items of the same page and with the paper width, all in
 * millimetres.
 */
#include "platform/report/Documento.h"

#include "platform/report/MedidorTexto.h"

#include <algorithm>

namespace vivez {

// Each Achado points into a page's item vector, so it stays valid only while paginas and its item
// vectors are left unchanged.
std::vector<Achado> Documento::procura(const QString& componente) const
{
    std::vector<Achado> r;
    for (int p = 0; p < totalPaginas(); ++p)
        for (const ItemColocado& i : paginas[size_t(p)].itens)
            if (i.componente.compare(componente, Qt::CaseInsensitive) == 0)
                r.push_back({p, &i});
    return r;
}

QStringList Documento::textos(const QString& componente) const
{
    QStringList r;
    for (const Achado& a : procura(componente))
        if (a.item->tipo == TipoItem::Texto)
            r << a.item->texto;
    return r;
}

QStringList Documento::textosPagina(int pagina) const
{
    QStringList r;
    // A page outside 0 to totalPaginas()-1 gives an empty list.
    if (pagina < 0 || pagina >= totalPaginas())
        return r;
    std::vector<const ItemColocado*> t;
    for (const ItemColocado& i : paginas[size_t(pagina)].itens)
        if (i.tipo == TipoItem::Texto)
            t.push_back(&i);
    // Tops within 0.01 mm count as one line and are ordered by left edge; the stable sort keeps
    // the placing order for items at the same spot.
    std::stable_sort(t.begin(), t.end(), [](const ItemColocado* a, const ItemColocado* b) {
        if (qAbs(a->area.top() - b->area.top()) > 0.01)
            return a->area.top() < b->area.top();
        return a->area.left() < b->area.left();
    });
    for (const ItemColocado* i : t)
        r << i->texto;
    return r;
}

namespace {
// A field of a line separated by ';': quoted when it holds ';' or '"'.
QString campoCsv(const QString& t)
{
    // Example: a;b becomes "a;b" and x"y becomes "x""y", so each line still splits into exactly
    // six fields.
    if (!t.contains(';') && !t.contains('"'))
        return t;
    return '"' + QString(t).replace(QLatin1String("\""), QLatin1String("\"\"")) + '"';
}
} // namespace

QStringList Documento::comoTexto() const
{
    QStringList r;
    for (int p = 0; p < totalPaginas(); ++p)
        for (const ItemColocado& i : paginas[size_t(p)].itens)
            if (i.tipo == TipoItem::Texto)
                r << QStringLiteral("%1;%2;%3;%4;%5;%6")
                         .arg(p + 1)
                         .arg(campoCsv(i.banda), campoCsv(i.componente))
                         .arg(i.area.left(), 0, 'f', 1)
                         .arg(i.area.top(), 0, 'f', 1)
                         .arg(campoCsv(i.texto));
    return r;
}

QString TextoCortado::descricao() const
{
    QString r = QStringLiteral("page %1, band %2, component %3: \"%4\" printed as \"%5\"")
                    .arg(pagina + 1)
                    .arg(banda, componente, texto, impresso);
    if (!sobre.isEmpty())
        r += QStringLiteral(" over %1").arg(sobre);
    return r;
}

namespace {

constexpr double kToque = 0.01;   // mm two extents must share to meet

// Where the ink of a text goes across, as the painter aligns it in its area.
std::pair<double, double> tinta(const ItemColocado& i, double largura)
{
    switch (i.alinhamento) {
    case Alinhamento::Direita:
        return {i.area.right() - largura, i.area.right()};
    case Alinhamento::Centro:
        return {i.area.center().x() - largura / 2, i.area.center().x() + largura / 2};
    case Alinhamento::Esquerda:
        break;
    }
    return {i.area.left(), i.area.left() + largura};
}

bool cruzam(double a0, double a1, double b0, double b1)
{
    // Extents must overlap by more than kToque: 0 to 10 and 10 to 20 only touch, so they do not
    // cross.
    return std::min(a1, b1) - std::max(a0, b0) > kToque;
}

// The component an item is known by on the page.
QString nomeDe(const ItemColocado& i)
{
    // Band shading has no component name, so it is reported under its band's name.
    return i.componente.isEmpty() ? i.banda : i.componente;
}

} // namespace

std::vector<TextoCortado> Documento::textosCortados() const
{
    MedidorTexto& med = MedidorTexto::instancia();
    std::vector<TextoCortado> r;
    for (int p = 0; p < totalPaginas(); ++p) {
        const auto& itens = paginas[size_t(p)].itens;
        // Widths are measured once per page and reused both for the text itself and when it is the
        // item being run over; non-texts and empty texts keep 0.
        std::vector<double> larguras(itens.size(), 0);
        for (size_t k = 0; k < itens.size(); ++k)
            if (itens[k].tipo == TipoItem::Texto && !itens[k].texto.isEmpty())
                larguras[k] = med.largura(itens[k].fonte, itens[k].texto);
        for (size_t k = 0; k < itens.size(); ++k) {
            const ItemColocado& i = itens[k];
            if (i.tipo != TipoItem::Texto)
                continue;
            TextoCortado t{p, i.banda, i.componente, i.texto, i.texto, {}};
            // A text already cut at layout keeps its whole text in textoInteiro; it is reported as
            // cut, with sobre empty, and no overlap is checked.
            if (!i.textoInteiro.isEmpty() && i.textoInteiro != i.texto) {
                t.texto = i.textoInteiro;
                r.push_back(t);
                continue;
            }
            // A text that fits its area, with kToque of slack, cannot run over anything.
            if (i.texto.isEmpty() || larguras[k] <= i.area.width() + kToque)
                continue;
            const auto [x0, x1] = tinta(i, larguras[k]);
            const double y0 = i.area.top();
            // Heights get at least 2*kToque so a zero-height item can still cross another
            // vertically.
            const double y1 = i.area.top() + std::max(i.area.height(), 2 * kToque);
            // Leaving the paper is tested before any item, so such a text is reported only as over
            // "papel".
            if (x0 < -kToque || x1 > tamanhoPapel.width() + kToque) {
                t.sobre = QStringLiteral("papel");
                r.push_back(t);
                continue;
            }
            // The first other item crossing the text vertically and hit across is reported, so
            // each text appears at most once.
            for (size_t n = 0; n < itens.size(); ++n) {
                const ItemColocado& o = itens[n];
                if (n == k || !cruzam(y0, y1, o.area.top(), std::max(o.area.bottom(), o.area.top() + 2 * kToque)))
                    continue;
                bool bate = false;
                if (o.tipo == TipoItem::Texto) {
                    if (o.texto.isEmpty())
                        continue;
                    const auto [n0, n1] = tinta(o, larguras[n]);
                    // Another text is hit when the ink crosses its area or its own ink, which may
                    // itself spill out of its area.
                    bate = cruzam(x0, x1, o.area.left(), o.area.right()) || cruzam(x0, x1, n0, n1);
                } else if (o.tipo == TipoItem::Linha && o.vertical) {
                    // A vertical line counts only when the ink passes strictly across its x
                    // position, not when it merely ends on it.
                    bate = x0 < o.area.left() - kToque && x1 > o.area.left() + kToque;
                } else if (o.tipo == TipoItem::Retangulo && o.espessura > 0 && o.corLinha.isValid()) {
                    // Only a drawn border counts, and only its left and right edges; images,
                    // horizontal lines and borderless rectangles never stop a text.
                    for (double borda : {o.area.left(), o.area.right()})
                        bate = bate || (x0 < borda - kToque && x1 > borda + kToque);
                }
                if (bate) {
                    t.sobre = nomeDe(o);
                    r.push_back(t);
                    break;
                }
            }
        }
    }
    return r;
}

} // namespace vivez
