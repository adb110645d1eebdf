#include "platform/report/Documento.h"

#include <algorithm>

namespace vivez {

QFont FonteTexto::qfont() const
{
    QFont f(familia);
    f.setPointSizeF(tamanho);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    return f;
}

bool FonteTexto::operator==(const FonteTexto& o) const
{
    return familia == o.familia && tamanho == o.tamanho && negrito == o.negrito && italico == o.italico
        && sublinhado == o.sublinhado && cor == o.cor;
}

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
    if (pagina < 0 || pagina >= totalPaginas())
        return r;
    std::vector<const ItemColocado*> t;
    for (const ItemColocado& i : paginas[size_t(pagina)].itens)
        if (i.tipo == TipoItem::Texto)
            t.push_back(&i);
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

} // namespace vivez
