/*
 * Lays out a report's bands as positioned items, either split into pages or as one continuous
 * column of blocks that a parent report embeds as a sub-report. The constructor precomputes each
 * row's group keys, the outermost group level that changes at each row, and one accumulator per
 * calculation or variable component. percorre walks the title, group headers, details, group
 * footers and summary in row order. Each band goes through coloca: it prepares accumulators,
 * builds an InstanciaBanda of columns of blocks with constroi, and then either stacks it in
 * continuous mode or fits it onto pages with colocaPaginado. Paginated output is built in m_doc;
 * novaPagina and finalizaPagina add page headers and footers, and page numbers are filled in only
 * once the page count is known.
 */
#include "platform/report/Diagramador.h"

#include "platform/Excecao.h"
#include "platform/report/MascaraRelatorio.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vivez {

namespace {

// Tolerance added to measured space, so rounding does not push something that just fits onto the
// next line or page.
constexpr double kFolga = MedidorTexto::kFolga;

// Group and band names are matched without regard to case.
bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Copies the component's geometry, font and alignment, shifted right by the report's x origin;
// callers set the type, text and vertical position.
ItemColocado itemBase(const Componente& c, const QString& banda, double xBase)
{
    ItemColocado i;
    i.area = c.area.translated(xBase, 0);
    i.fonte = c.fonte;
    i.alinhamento = c.alinhamento;
    i.banda = banda;
    i.componente = c.nome;
    return i;
}

// A block of one item.
Bloco blocoDe(double topo, double base, ItemColocado&& item)
{
    Bloco b{topo, base, {}};
    b.itens.push_back(std::move(item));
    return b;
}

// The blocks moved to the end of the column, `topo` down from the band top.
void acrescentaBlocos(Fluxo& f, std::vector<Bloco>& pecas, double topo)
{
    for (Bloco& b : pecas) {
        b.topo += topo;
        b.base += topo;
        for (ItemColocado& i : b.itens)
            i.area.translate(0, topo);
        f.blocos.push_back(std::move(b));
    }
}

} // namespace

// ----------------------------------------------------------------- Diagramador

Diagramador::Diagramador(Relatorio& relatorio, double xBase, double largura)
    : m_rel(relatorio)
    , m_dados(relatorio.dados())
    , m_nLinhas(m_dados ? m_dados->linhas() : 0)
    , m_xBase(xBase)
    , m_largura(largura)
{
    // Group keys, and where each row breaks.
    const auto& grupos = m_rel.grupos();
    // Each group has one key per row: its expression evaluated in that row's context, else the
    // field's value, else an empty QVariant, which never changes, so the group never breaks.
    m_chaves.resize(grupos.size());
    for (size_t g = 0; g < grupos.size(); ++g) {
        const Grupo& gr = *grupos[g];
        const int col = m_dados && !gr.campo.isEmpty() ? m_dados->coluna(gr.campo) : -1;
        auto& ch = m_chaves[g];
        ch.reserve(size_t(m_nLinhas));
        for (int r = 0; r < m_nLinhas; ++r) {
            if (gr.expressao)
                ch.push_back(gr.expressao(contexto(r)));
            else
                ch.push_back(col >= 0 ? m_dados->valor(r, col) : QVariant());
        }
    }
    // m_nivelQuebra[r] is the outermost group whose key differs from the previous row, and
    // groups.size() means no break. Row 0 breaks at level 0 so that every group opens. Example:
    // two groups with keys (1,a), (1,b), (2,b) give levels 0, 1, 0.
    m_nivelQuebra.assign(size_t(m_nLinhas), int(grupos.size()));
    for (int r = 0; r < m_nLinhas; ++r) {
        if (r == 0) {
            m_nivelQuebra[0] = 0;
            continue;
        }
        for (size_t g = 0; g < grupos.size(); ++g)
            if (m_chaves[g][size_t(r)] != m_chaves[g][size_t(r - 1)]) {
                m_nivelQuebra[size_t(r)] = int(g);
                break;
            }
    }

    // Sums, counts and variables of this report (a sub-report keeps its own).
    auto registra = [&](const Banda& b, int grupo) {
        // Only calculation and variable components get an accumulator, found by component pointer
        // through m_indiceAcumulador.
        for (const auto& c : b.componentes()) {
            if (c->tipo != TipoComponente::Calculo && c->tipo != TipoComponente::Variavel)
                continue;
            Acumulador a;
            a.componente = c.get();
            a.coluna = m_dados && !c->campo.isEmpty() ? m_dados->coluna(c->campo) : -1;
            a.valor = c->valorInicial;
            // A reiniciaEm naming a group resets the value when that group opens. Any other name
            // is kept as a band name, and the value resets in preparaBanda each time that band is
            // laid out. When several groups match, the last one wins.
            if (!c->reiniciaEm.isEmpty()) {
                a.banda = c->reiniciaEm;
                for (size_t g = 0; g < grupos.size(); ++g)
                    if (mesmoNome(grupos[g]->nome, c->reiniciaEm)) {
                        a.grupo = int(g);
                        a.banda.clear();
                    }
            } else {
                // With no reset name, the accumulator resets with the group whose band holds it.
                // For other bands this is -1, so no group resets it.
                a.grupo = grupo;
            }
            m_indiceAcumulador[c.get()] = m_acumuladores.size();
            m_acumuladores.push_back(a);
        }
    };
    registra(m_rel.titulo, -1);
    registra(m_rel.cabecalhoPagina, -1);
    for (size_t g = 0; g < grupos.size(); ++g) {
        registra(grupos[g]->cabecalho, int(g));
        registra(grupos[g]->rodape, int(g));
    }
    registra(m_rel.detalhe, -1);
    registra(m_rel.sumario, -1);
    registra(m_rel.rodapePagina, -1);
}

Contexto Diagramador::contexto(int linha) const
{
    Contexto c;
    c.relatorio = &m_rel;
    c.dados = m_dados;
    c.linha = linha;
    // In continuous mode the page is 0; when paginated it is the number of pages made so far,
    // which includes the page being filled.
    c.pagina = m_continuo ? 0 : m_doc.totalPaginas();
    c.indiceDetalhe = m_indiceDetalhe;
    return c;
}

Documento Diagramador::paginado()
{
    m_continuo = false;
    m_doc = Documento();
    m_doc.nome = m_rel.nome;
    m_doc.tituloJanela = m_rel.tituloJanela;
    m_doc.tamanhoPapel = m_rel.tamanhoPapel();
    m_doc.paisagem = m_rel.orientacao == Orientacao::Paisagem;
    // -1 marks that there is no current row, for a report without rows.
    m_linhaAtual = m_nLinhas > 0 ? 0 : -1;
    // The first page must exist before percorre places anything. finalizaPagina then adds the last
    // page's footer, as novaPagina does for the earlier ones.
    novaPagina();
    percorre();
    finalizaPagina();

    // Page numbers are filled in only here, when the total is known: %1 becomes the page and %2
    // the total, zero-padded to digitosPagina digits. Page 3 of 12 with 2 digits gives "03" and
    // "12".
    auto numero = [](int n, int digitos) { return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')); };
    for (int p = 0; p < m_doc.totalPaginas(); ++p)
        for (ItemColocado& i : m_doc.paginas[size_t(p)].itens)
            if (i.numeroPagina) {
                i.texto.replace(QLatin1String("%1"), numero(p + 1, i.digitosPagina));
                i.texto.replace(QLatin1String("%2"), numero(m_doc.totalPaginas(), i.digitosPagina));
                i.numeroPagina = false;
            }
    return std::move(m_doc);
}

std::vector<Bloco> Diagramador::continuo()
{
    // Blocks start at y 0 and are left for the caller to shift and break; constroi uses this for a
    // sub-report.
    m_continuo = true;
    m_blocos.clear();
    m_yContinuo = 0;
    m_linhaAtual = m_nLinhas > 0 ? 0 : -1;
    percorre();
    return std::move(m_blocos);
}

void Diagramador::percorre()
{
    const int nGrupos = int(m_rel.grupos().size());
    coloca(m_rel.titulo, m_linhaAtual);
    // Without data, the detail band is placed once with row -1.
    if (!m_dados) {
        ++m_indiceDetalhe;
        coloca(m_rel.detalhe, -1);
    } else {
        for (int r = 0; r < m_nLinhas; ++r) {
            const int nivel = m_nivelQuebra[size_t(r)];
            // Before row r opens its groups, the groups from the innermost down to the break level
            // close with the previous row, so their footers see that row and its totals.
            if (r > 0)
                for (int g = nGrupos - 1; g >= nivel; --g)
                    fechaGrupo(g, r - 1);
            m_linhaAtual = r;
            // Groups open from outer to inner, and the row is accumulated before its detail
            // prints, so totals shown in the detail include the row.
            for (int g = nivel; g < nGrupos; ++g)
                abreGrupo(g, r);
            acumula(r);
            ++m_indiceDetalhe;
            coloca(m_rel.detalhe, r);
        }
        // After the last row, every group closes, innermost first.
        if (m_nLinhas > 0)
            for (int g = nGrupos - 1; g >= 0; --g)
                fechaGrupo(g, m_nLinhas - 1);
    }
    coloca(m_rel.sumario, m_nLinhas > 0 ? m_nLinhas - 1 : -1);
}

// Returns one past the group's last row: the first row after `linha` that breaks at `nivel` or an
// outer level. Example: with two groups and break levels 0, 2, 1, 2, 0, the level-1 group that
// starts at row 0 ends before row 2.
int Diagramador::fimDoGrupo(int nivel, int linha) const
{
    int r = linha + 1;
    while (r < m_nLinhas && m_nivelQuebra[size_t(r)] > nivel)
        ++r;
    return r;
}

void Diagramador::abreGrupo(int nivel, int linha)
{
    Grupo& g = *m_rel.grupos()[size_t(nivel)];
    // Accumulators bound to this group restart as it opens.
    for (Acumulador& a : m_acumuladores)
        if (a.grupo == nivel)
            reinicia(a);
    // In continuous mode, a keep-together group only records where its blocks start, so fechaGrupo
    // can merge them.
    if (m_continuo) {
        if (g.mantemJunto)
            m_inicioJunto.push_back(m_blocos.size());
    } else if (g.novaPagina && m_temDetalhe) {
        novaPagina();
    } else if (g.mantemJunto && !m_corpoVazio) {
        const double livre = disponivel() + kFolga;
        if (medeGrupo(nivel, linha, fimDoGrupo(nivel, linha), livre) > livre)
            novaPagina();
    }
    coloca(g.cabecalho, linha);
    // novaPagina reads this stack of open groups to reprint their headers.
    m_gruposAbertos.push_back(nivel);
}

void Diagramador::fechaGrupo(int nivel, int linha)
{
    Grupo& g = *m_rel.grupos()[size_t(nivel)];
    // The current row becomes the footer's row, so any page break caused while placing the footer
    // builds headers with that row.
    m_linhaAtual = linha;
    coloca(g.rodape, linha);
    if (!m_gruposAbertos.empty())
        m_gruposAbertos.pop_back();
    if (m_continuo && g.mantemJunto && !m_inicioJunto.empty()) {
        // The whole group becomes one block, so that it never breaks.
        const size_t ini = m_inicioJunto.back();
        m_inicioJunto.pop_back();
        // A group of one block is already unbreakable. The merged block spans from the first
        // block's top to the lowest base.
        if (m_blocos.size() > ini + 1) {
            Bloco b;
            b.topo = m_blocos[ini].topo;
            for (size_t i = ini; i < m_blocos.size(); ++i) {
                b.base = std::max(b.base, m_blocos[i].base);
                for (ItemColocado& it : m_blocos[i].itens)
                    b.itens.push_back(std::move(it));
            }
            m_blocos.resize(ini);
            m_blocos.push_back(std::move(b));
        }
    }
}

// Back to the state of a freshly opened group: empty sums, count and last value, and the value set
// to the component's initial value.
void Diagramador::reinicia(Acumulador& a)
{
    a.soma = 0;
    a.somaExata = Dinheiro();
    a.temDinheiro = false;
    a.exata = true;
    a.contagem = 0;
    a.ultimo = QVariant();
    a.valor = a.componente->valorInicial;
}

// Keeps two sums: a double that always grows, and an exact Dinheiro sum that stays valid only
// while every value converts. A failed conversion or an ErroConversao drops exactness until the
// next reset.
void Diagramador::soma(Acumulador& a, const QVariant& v)
{
    a.soma += v.toDouble();
    if (v.metaType() == QMetaType::fromType<Dinheiro>())
        a.temDinheiro = true;
    if (!a.exata)
        return;
    const std::optional<Dinheiro> d = Dinheiro::DeVariant(v);
    try {
        if (d)
            a.somaExata += *d;
        else
            a.exata = false;
    } catch (const ErroConversao&) {
        a.exata = false;
    }
}

void Diagramador::acumula(int linha)
{
    // One context for the row, shared by every accumulator.
    const Contexto ctx = contexto(linha);
    for (Acumulador& a : m_acumuladores) {
        const Componente& c = *a.componente;
        // A variable is computed here, once per row, only when it is not computed at print time;
        // preparaBanda handles the other case.
        if (c.tipo == TipoComponente::Variavel) {
            if (!c.calculaAoImprimir && c.aoCalcular)
                c.aoCalcular(ctx, a.valor);
            continue;
        }
        QVariant v;
        if (c.expressao)
            v = c.expressao(ctx);
        else if (a.coluna >= 0)
            v = m_dados->valor(linha, a.coluna);
        switch (c.calculo) {
        case TipoCalculo::Soma:
            if (!v.isNull())
                soma(a, v);
            break;
        case TipoCalculo::Contagem:
            // A count with neither expression nor field counts every row; otherwise it counts only
            // non-null values.
            if (!v.isNull() || (!c.expressao && c.campo.isEmpty()))
                ++a.contagem;
            break;
        case TipoCalculo::Ultimo:
            // Ultimo keeps the row's value even when it is null.
            a.ultimo = v;
            break;
        }
    }
}

// Components without an accumulator yield an empty QVariant.
QVariant Diagramador::valorAcumulado(const Componente& c) const
{
    auto it = m_indiceAcumulador.find(&c);
    if (it == m_indiceAcumulador.end())
        return {};
    const Acumulador& a = m_acumuladores[it->second];
    if (c.tipo == TipoComponente::Variavel)
        return a.valor;
    switch (c.calculo) {
    case TipoCalculo::Soma:
        // amounts add up exactly; other numbers as before
        if (a.temDinheiro && a.exata)
            return QVariant::fromValue(a.somaExata);
        return a.soma;
    case TipoCalculo::Contagem: return a.contagem;
    case TipoCalculo::Ultimo: return a.ultimo;
    }
    return {};
}

void Diagramador::preparaBanda(const Banda& banda, const Contexto& ctx)
{
    // Accumulators reset by band name restart each time this band is prepared. This happens before
    // the print-time variables run, so those see the reset value.
    for (Acumulador& a : m_acumuladores)
        if (!a.banda.isEmpty() && mesmoNome(a.banda, banda.nome))
            reinicia(a);
    for (const auto& c : banda.componentes())
        if (c->tipo == TipoComponente::Variavel && c->calculaAoImprimir && c->aoCalcular) {
            auto it = m_indiceAcumulador.find(c.get());
            if (it != m_indiceAcumulador.end())
                c->aoCalcular(ctx, m_acumuladores[it->second].valor);
        }
}

// Builds the component's text; aoObterTexto, when set, gets the last word and may replace it.
QString Diagramador::textoComponente(const Componente& c, const Contexto& ctx)
{
    QString t;
    switch (c.tipo) {
    case TipoComponente::Rotulo:
    case TipoComponente::NumeroPagina:
        t = c.texto;
        break;
    case TipoComponente::Campo:
        t = FormataValorRelatorio(ctx.valor(c.campo), c.mascara, c.nuloComoZero, c.brancoSeZero);
        break;
    case TipoComponente::Calculo:
    case TipoComponente::Variavel:
        t = FormataValorRelatorio(valorAcumulado(c), c.mascara, c.nuloComoZero, c.brancoSeZero);
        break;
    case TipoComponente::Memo:
        // A memo shows its field's value as plain text, or its fixed text when it has no field.
        t = c.campo.isEmpty() ? c.texto : ctx.valor(c.campo).toString();
        break;
    default:
        break;
    }
    if (c.aoObterTexto)
        c.aoObterTexto(ctx, t);
    return t;
}

InstanciaBanda Diagramador::constroi(Banda& banda, const Contexto& ctx)
{
    InstanciaBanda inst;
    // The hook runs before the visibility check, so it may hide the band; a hidden band yields an
    // empty instance.
    if (banda.antesDeImprimir)
        banda.antesDeImprimir(banda, ctx);
    if (!banda.visivel)
        return inst;
    inst.banda = &banda;
    inst.fundo = banda.corFundo;
    if (banda.tipo == TipoBanda::Detalhe && banda.corAlternada.isValid() && ctx.indiceDetalhe % 2 == 1)
        inst.fundo = banda.corAlternada;

    MedidorTexto& med = MedidorTexto::instancia();
    struct Colocado {
        int fluxo;
        double fimDesenho;
        double fimReal;
    };
    // Filled only when some component sits under another. It records each placed component's
    // column and its designed and actual bottoms.
    QHash<QString, Colocado> colocados;   // upper-case name -> where it ended
    int fluxoFixo = -1;
    double crescimento = 0;

    // The column of fixed-size components is made on first use with one block whose top starts at
    // 1e9, so std::min finds the real top. If it stays unused, its top stays above its base, and
    // it is dropped at the end.
    auto fluxoDosFixos = [&]() -> Fluxo& {
        if (fluxoFixo < 0) {
            fluxoFixo = int(inst.fluxos.size());
            inst.fluxos.emplace_back();
            inst.fluxos.back().blocos.emplace_back();
            inst.fluxos.back().blocos.back().topo = 1e9;
            inst.fluxos.back().blocos.back().itens.reserve(banda.componentes().size());
        }
        return inst.fluxos[size_t(fluxoFixo)];
    };

    // Components under another are handled after it; the rest in order.
    std::vector<Componente*> ordem;
    for (const auto& c : banda.componentes())
        ordem.push_back(c.get());
    // Orders components so each comes after the one its abaixoDe names. References to unknown
    // names, or to the component itself, are ignored.
    std::vector<Componente*> sequencia;
    const bool temAbaixo = std::any_of(ordem.begin(), ordem.end(),
                                       [](const Componente* c) { return !c->abaixoDe.isEmpty(); });
    if (!temAbaixo) {
        sequencia = ordem;
    } else {
        QSet<QString> nomes;
        for (Componente* c : ordem)
            nomes.insert(c->nome.toUpper());
        QSet<QString> feitos;
        std::vector<Componente*> resto = ordem;
        // Each pass takes the components whose reference is already placed; a pass that takes none
        // means a cycle.
        while (!resto.empty()) {
            std::vector<Componente*> proximo;
            bool andou = false;
            for (Componente* c : resto) {
                const QString ref = c->abaixoDe.toUpper();
                if (ref.isEmpty() || !nomes.contains(ref) || feitos.contains(ref) || ref == c->nome.toUpper()) {
                    sequencia.push_back(c);
                    feitos.insert(c->nome.toUpper());
                    andou = true;
                } else {
                    proximo.push_back(c);
                }
            }
            if (!andou) {   // a circle of references: take them as they are
                for (Componente* c : proximo)
                    sequencia.push_back(c);
                break;
            }
            resto.swap(proximo);
        }
    }

    for (Componente* cp : sequencia) {
        const Componente& c = *cp;
        if (!c.visivel)
            continue;
        // In continuous mode the page is 0, so first-page-only components always show there.
        if (c.somentePrimeiraPagina && ctx.pagina > 1)
            continue;
        if (c.visivelSe && !c.visivelSe(ctx))
            continue;

        // The pieces of this component, y relative to its own top.
        std::vector<Bloco> pecas;
        // altura starts at the design height and only grows. estica marks a component whose pieces
        // may break across pages and that gets a column of its own.
        double altura = c.area.height();
        bool estica = false;
        ItemColocado base = itemBase(c, banda.nome, m_xBase);
        base.area.moveTop(0);

        switch (c.tipo) {
        case TipoComponente::Rotulo:
        case TipoComponente::Campo:
        case TipoComponente::Calculo:
        case TipoComponente::Variavel:
        case TipoComponente::NumeroPagina: {
            ItemColocado i = base;
            i.texto = textoComponente(c, ctx);
            // Clipping applies only to data-driven text; labels and page numbers are never
            // clipped.
            const bool cortaCampo =
                c.recorta && c.tipo != TipoComponente::Rotulo && c.tipo != TipoComponente::NumeroPagina;
            // Measured once; again only while the font shrinks.
            const bool ajusta = c.tamanhoMinimo > 0 || (c.quebraLinha && c.tipo == TipoComponente::Campo) || cortaCampo;
            // The width is measured only when some adjustment needs it; otherwise 0 keeps every
            // rule below from applying.
            double largura = ajusta && !i.texto.isEmpty() ? med.largura(i.fonte, i.texto) : 0;
            const double cabe = c.area.width() + kFolga;
            // The font shrinks in half-point steps while the text is too wide, never below
            // tamanhoMinimo (within kFolga). Example: 10 points with a minimum of 8 tries 9.5, 9,
            // 8.5 and at most 8.
            while (c.tamanhoMinimo > 0 && largura > cabe && i.fonte.tamanho - 0.5 >= c.tamanhoMinimo - kFolga) {
                i.fonte.tamanho -= 0.5;
                largura = med.largura(i.fonte, i.texto);
            }
            if (c.quebraLinha && c.tipo == TipoComponente::Campo && largura > cabe) {
                // A field that wraps: one line under the other, the band growing
                // with them. An indented name keeps its indent: its later lines
                // start under its first word.
                const double lh = med.alturaLinha(i.fonte);
                // Each line is as tall as the design height when that is larger, but lines advance
                // by lh. Three lines with lh 12 and design height 14 give altura 2*12+14 = 38.
                const double alturaLinha = std::max(lh, c.area.height());
                std::vector<double> recuos;
                const QStringList linhas = med.quebra(i.fonte, i.texto, c.area.width(),
                                                      c.alinhamento == Alinhamento::Esquerda ? &recuos : nullptr);
                // Indents come only for left-aligned text; the resize pads with zeros otherwise.
                recuos.resize(size_t(linhas.size()));
                for (int k = 0; k < linhas.size(); ++k) {
                    ItemColocado l = i;
                    l.texto = linhas[k];
                    const double recuo = recuos[size_t(k)];
                    l.area = QRectF(base.area.left() + recuo, k * lh, c.area.width() - recuo, alturaLinha);
                    pecas.push_back(blocoDe(k * lh, k * lh + alturaLinha, std::move(l)));
                }
                altura = std::max(altura, (linhas.size() - 1) * lh + alturaLinha);
                estica = true;
                break;
            }
            // A clipped field keeps its full text in textoInteiro only when something was actually
            // cut.
            if (cortaCampo && largura > cabe) {
                QString parte = med.recorta(i.fonte, i.texto, c.area.width());
                if (parte.size() < i.texto.size())
                    i.textoInteiro = std::exchange(i.texto, std::move(parte));
            }
            // Page-number items keep their placeholders for paginado to fill.
            i.numeroPagina = c.tipo == TipoComponente::NumeroPagina;
            i.digitosPagina = c.digitosPagina;
            pecas.push_back(blocoDe(0, altura, std::move(i)));
            break;
        }
        case TipoComponente::Memo: {
            const QString texto = textoComponente(c, ctx);
            QStringList linhas;
            QString cortada;   // the text from the last line printed on, when lines were left out
            if (c.quebraLinha) {
                linhas = med.quebra(c.fonte, texto, c.area.width());
            } else {
                QString t = texto;
                // Without wrapping, only explicit line breaks split the memo; CRLF and CR become
                // LF first.
                t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
                linhas = t.split('\n');
            }
            const double lh = med.alturaLinha(c.fonte);
            if (!c.estica) {
                const int cabem = std::max(1, int(std::floor((altura + kFolga) / lh)));
                if (linhas.size() > cabem) {
                    // The last line that fits keeps what was left out, so the
                    // cut can be found on the page.
                    const QString resto = linhas.mid(cabem - 1).join('\n');
                    while (linhas.size() > cabem)
                        linhas.removeLast();
                    cortada = resto;
                }
            }
            Bloco unico{0, altura, {}};
            for (int k = 0; k < linhas.size(); ++k) {
                ItemColocado i = base;
                i.texto = linhas[k];
                i.area = QRectF(base.area.left(), k * lh, c.area.width(), lh);
                if (k == linhas.size() - 1)
                    i.textoInteiro = cortada;
                // A stretching memo gives each line its own block so a page may break between
                // lines; a fixed one keeps all its lines in one block.
                if (c.estica)
                    pecas.push_back(blocoDe(k * lh, (k + 1) * lh, std::move(i)));
                else
                    unico.itens.push_back(std::move(i));
            }
            if (c.estica) {
                estica = true;
                altura = std::max(altura, linhas.size() * lh);
                // An empty stretching memo still reserves its height as one empty block.
                if (pecas.empty())
                    pecas.push_back({0, altura, {}});
            } else {
                pecas.push_back(std::move(unico));
            }
            break;
        }
        case TipoComponente::Linha:
        case TipoComponente::Retangulo: {
            ItemColocado i = base;
            i.tipo = c.tipo == TipoComponente::Linha ? TipoItem::Linha : TipoItem::Retangulo;
            i.espessura = c.espessura;
            i.corLinha = c.corLinha;
            i.corFundo = c.corFundo;
            i.vertical = c.vertical;
            pecas.push_back(blocoDe(0, altura, std::move(i)));
            break;
        }
        case TipoComponente::Imagem: {
            ItemColocado i = base;
            i.tipo = TipoItem::Imagem;
            i.imagem = c.imagem;
            i.manterProporcao = c.manterProporcao;
            pecas.push_back(blocoDe(0, altura, std::move(i)));
            break;
        }
        case TipoComponente::SubRelatorio: {
            Relatorio* sub = c.subRelatorio();
            if (!sub)
                break;
            // The sub-report is laid out continuously at this component's x and width. Its blocks
            // become this component's pieces, so it can break across pages, and the component
            // grows to its lowest block.
            Diagramador d(*sub, m_xBase + c.area.left(), c.area.width());
            pecas = d.continuo();
            double fim = 0;
            for (const Bloco& b : pecas)
                fim = std::max(fim, b.base);
            altura = std::max(altura, fim);
            estica = true;
            break;
        }
        }

        // Where it goes: under another component, moving with it, or at its place.
        double deslocamento = 0;
        int fluxo = -1;
        // A component placed under another moves down by how much that one grew past its designed
        // bottom, and shares its column so they break together. A name not found among placed
        // components leaves it at its design place.
        if (!c.abaixoDe.isEmpty()) {
            const auto ref = colocados.constFind(c.abaixoDe.toUpper());
            if (ref != colocados.constEnd()) {
                deslocamento = ref->fimReal - ref->fimDesenho;
                fluxo = ref->fluxo;
            }
        }
        const double topo = c.area.top() + deslocamento;
        // A stretching component with no reference starts a new column.
        if (fluxo < 0 && estica) {
            fluxo = int(inst.fluxos.size());
            inst.fluxos.emplace_back();
        }
        if (fluxo < 0 || fluxo == fluxoFixo) {
            Fluxo& f = fluxoDosFixos();
            fluxo = fluxoFixo;
            if (estica) {
                acrescentaBlocos(f, pecas, topo);
            } else {
                // Fixed pieces merge into the column's single block, which grows to cover them and
                // so is never split.
                Bloco& b = f.blocos.front();
                for (Bloco& p : pecas)
                    for (ItemColocado& i : p.itens) {
                        i.area.translate(0, topo);
                        b.itens.push_back(std::move(i));
                    }
                b.topo = std::min(b.topo, topo);
                b.base = std::max(b.base, topo + altura);
            }
        } else {
            acrescentaBlocos(inst.fluxos[size_t(fluxo)], pecas, topo);
        }
        const double fimReal = topo + altura;
        if (temAbaixo)
            colocados.insert(c.nome.toUpper(), {fluxo, c.area.bottom(), fimReal});
        // crescimento is the largest overrun of any component past its designed bottom; e.g.
        // designed bottom 20 and actual end 38 give 18.
        crescimento = std::max(crescimento, fimReal - c.area.bottom());
    }

    // Drop an unused block of fixed components; keep every column in order.
    for (Fluxo& f : inst.fluxos) {
        // Removes the fixed block whose top is still 1e9. Sorting by top lets colocaPaginado take
        // blocks in page order.
        f.blocos.erase(std::remove_if(f.blocos.begin(), f.blocos.end(),
                                      [](const Bloco& b) { return b.topo > b.base; }),
                       f.blocos.end());
        std::stable_sort(f.blocos.begin(), f.blocos.end(),
                         [](const Bloco& a, const Bloco& b) { return a.topo < b.topo; });
    }
    inst.fluxos.erase(std::remove_if(inst.fluxos.begin(), inst.fluxos.end(),
                                     [](const Fluxo& f) { return f.blocos.empty(); }),
                      inst.fluxos.end());
    // The band grows by the largest overrun, and is never shorter than any block's base.
    inst.altura = banda.altura + std::max(0.0, crescimento);
    for (const Fluxo& f : inst.fluxos)
        for (const Bloco& b : f.blocos)
            inst.altura = std::max(inst.altura, b.base);
    return inst;
}

double Diagramador::mede(Banda& banda, int linha)
{
    // Measuring builds the whole instance, running the band and text hooks, but without preparing
    // accumulators.
    return constroi(banda, contexto(linha)).altura;
}

double Diagramador::medeGrupo(int nivel, int inicio, int fim, double limite)
{
    // Adds the header, the inner groups or details from inicio up to fim, and the footer. Once the
    // total passes limite it returns the partial height, which is enough to tell the group does
    // not fit. Inner group ranges are clipped to fim.
    Grupo& g = *m_rel.grupos()[size_t(nivel)];
    double h = mede(g.cabecalho, inicio);
    const int nGrupos = int(m_rel.grupos().size());
    if (nivel + 1 < nGrupos) {
        for (int r = inicio; r < fim && h <= limite;) {
            const int f = fimDoGrupo(nivel + 1, r);
            h += medeGrupo(nivel + 1, r, std::min(f, fim), limite - h);
            r = f;
        }
    } else {
        for (int r = inicio; r < fim && h <= limite; ++r)
            h += mede(m_rel.detalhe, r);
    }
    if (h > limite)
        return h;
    return h + mede(g.rodape, fim - 1);
}

// A background rectangle spanning the report's full width from its x origin.
ItemColocado Diagramador::sombra(const QColor& cor, const QString& banda, double y, double altura) const
{
    ItemColocado i;
    i.tipo = TipoItem::Retangulo;
    i.area = QRectF(m_xBase, y, m_largura, altura);
    i.corFundo = cor;
    i.banda = banda;
    return i;
}

void Diagramador::coloca(Banda& banda, int linha)
{
    const Contexto ctx = contexto(linha);
    preparaBanda(banda, ctx);
    InstanciaBanda inst = constroi(banda, ctx);
    // A band that builds empty places nothing, though its accumulators were still prepared.
    if (inst.vazia())
        return;

    if (m_continuo) {
        const double y0 = m_yContinuo;
        // A single column without background stays split into blocks so the parent can break
        // between them. Anything else becomes one unbreakable block, with its background behind
        // it.
        if (inst.fluxos.size() == 1 && !inst.fundo.isValid()) {
            // One column keeps its own break points (memo lines).
            for (Bloco& bl : inst.fluxos.front().blocos) {
                bl.topo += y0;
                bl.base += y0;
                for (ItemColocado& it : bl.itens)
                    it.area.translate(0, y0);
                m_blocos.push_back(std::move(bl));
            }
        } else {
            Bloco b{y0, y0 + inst.altura, {}};
            if (inst.fundo.isValid())
                b.itens.push_back(sombra(inst.fundo, banda.nome, y0, inst.altura));
            for (Fluxo& f : inst.fluxos)
                for (Bloco& bl : f.blocos)
                    for (ItemColocado& it : bl.itens) {
                        it.area.translate(0, y0);
                        b.itens.push_back(std::move(it));
                    }
            m_blocos.push_back(std::move(b));
        }
        m_yContinuo += inst.altura;
        return;
    }
    colocaPaginado(std::move(inst), banda, linha);
}

void Diagramador::colocaPaginado(InstanciaBanda inst, Banda& banda, int linha)
{
    // m_linhaAtual never moves back, so a page break keeps the latest row for headers.
    m_linhaAtual = std::max(linha, m_linhaAtual);
    const bool ehCorpo = banda.tipo == TipoBanda::Detalhe || banda.tipo == TipoBanda::CabecalhoGrupo
        || banda.tipo == TipoBanda::RodapeGrupo;

    // A band too tall for the space left on a page that has body is split only if some column has
    // more than one block and every column's first block fits here. Otherwise the whole band moves
    // to a new page, rebuilt because the page number in its context changed.
    if (!m_corpoVazio && inst.altura > disponivel() + kFolga) {
        // Breaks inside the band only when every column can start here.
        bool divisivel = false;
        bool comecos = true;
        for (const Fluxo& f : inst.fluxos) {
            divisivel = divisivel || f.blocos.size() > 1;
            comecos = comecos && f.blocos.front().base <= disponivel() + kFolga;
        }
        if (!divisivel || !comecos) {
            novaPagina();
            inst = constroi(banda, contexto(linha));
            if (inst.vazia())
                return;
        }
    }

    double maiorBase = 0;
    for (const Fluxo& f : inst.fluxos)
        for (const Bloco& b : f.blocos)
            maiorBase = std::max(maiorBase, b.base);
    // folgaFinal is the space between the lowest block and the band's height; it is added to the
    // last piece.
    const double folgaFinal = std::max(0.0, inst.altura - maiorBase);

    std::vector<size_t> proximo(inst.fluxos.size(), 0);
    bool primeira = true;
    for (;;) {
        const double livre = disponivel();
        double consumo = 0;
        std::vector<ItemColocado> parte;
        bool resta = false;
        for (size_t k = 0; k < inst.fluxos.size(); ++k) {
            Fluxo& f = inst.fluxos[k];
            size_t& n = proximo[k];
            if (n >= f.blocos.size())
                continue;
            // On later pages each column's next block is shifted up by its own top so it starts at
            // m_y; the first piece keeps band-relative positions.
            const double desloc = primeira ? 0 : f.blocos[n].topo;
            size_t tomados = 0;
            while (n < f.blocos.size()) {
                Bloco& b = f.blocos[n];
                // Blocks are taken while they end within the space left. On an empty body page the
                // first block is taken even if too tall, so the loop always advances.
                if (b.base - desloc > livre + kFolga && !(m_corpoVazio && tomados == 0))
                    break;
                for (ItemColocado& i : b.itens) {
                    i.area.translate(0, m_y - desloc);
                    parte.push_back(std::move(i));
                }
                consumo = std::max(consumo, b.base - desloc);
                ++n;
                ++tomados;
            }
            resta = resta || n < f.blocos.size();
        }
        // Piece height: what was consumed when more remains; the band's full height when it fits
        // at once; otherwise the consumed height plus folgaFinal.
        double altura = resta ? consumo : (primeira ? inst.altura : consumo + folgaFinal);
        if (!resta && !primeira)
            altura = std::max(altura, consumo);
        auto& itens = m_doc.paginas.back().itens;
        // A band of no height and no items (an empty title) leaves the page empty.
        const bool ocupa = altura > 0 || !parte.empty();
        // Each piece gets its own background, as tall as that piece.
        if (inst.fundo.isValid())
            itens.push_back(sombra(inst.fundo, banda.nome, m_y, altura));
        for (ItemColocado& i : parte)
            itens.push_back(std::move(i));
        m_y += altura;
        // Group and detail bands mark the page as having body, which abreGrupo's new-page rule
        // reads.
        m_corpoVazio = m_corpoVazio && !ocupa;
        m_temDetalhe = m_temDetalhe || ehCorpo;
        m_ultimaLinhaNaPagina = std::max(m_ultimaLinhaNaPagina, linha);
        if (!resta)
            break;
        // The rest continues on a new page.
        novaPagina();
        primeira = false;
    }
}

// Copies items at y with no fitting or breaking; used for page headers, repeated group headers and
// page footers.
void Diagramador::colocaDireto(const InstanciaBanda& inst, double y)
{
    auto& itens = m_doc.paginas.back().itens;
    if (inst.fundo.isValid())
        itens.push_back(sombra(inst.fundo, inst.banda->nome, y, inst.altura));
    for (const Fluxo& f : inst.fluxos)
        for (const Bloco& b : f.blocos)
            for (const ItemColocado& i : b.itens) {
                itens.push_back(i);
                itens.back().area.translate(0, y);
            }
}

void Diagramador::novaPagina()
{
    // The previous page gets its footer before the new one starts.
    if (!m_doc.paginas.empty())
        finalizaPagina();
    m_doc.paginas.emplace_back();
    m_doc.paginas.back().itens.reserve(256);
    const QSizeF papel = m_rel.tamanhoPapel();
    m_y = m_rel.margens.topo;
    // The body ends above the bottom margin and, when the page footer is visible, above its height
    // too.
    m_yFim = papel.height() - m_rel.margens.base;
    if (m_rel.rodapePagina.visivel)
        m_yFim -= m_rel.rodapePagina.altura;
    m_ultimaLinhaNaPagina = -1;

    const Contexto ctx = contexto(m_linhaAtual);
    preparaBanda(m_rel.cabecalhoPagina, ctx);
    InstanciaBanda cab = constroi(m_rel.cabecalhoPagina, ctx);
    if (!cab.vazia()) {
        colocaDireto(cab, m_y);
        m_y += cab.altura;
    }
    // From the second page on, open groups that ask for it repeat their headers, outer first in
    // the order they were opened. These go through constroi without preparaBanda.
    if (m_doc.totalPaginas() > 1) {
        for (int nivel : m_gruposAbertos) {
            Grupo& g = *m_rel.grupos()[size_t(nivel)];
            if (!g.reimprimeCabecalho)
                continue;
            InstanciaBanda ig = constroi(g.cabecalho, ctx);
            if (ig.vazia())
                continue;
            colocaDireto(ig, m_y);
            m_y += ig.altura;
        }
    }
    // Headers placed above do not count as body, so a band too tall for any page is still placed
    // rather than forcing page after page.
    m_corpoVazio = true;
    m_temDetalhe = false;
}

void Diagramador::finalizaPagina()
{
    if (m_doc.paginas.empty() || !m_rel.rodapePagina.visivel)
        return;
    // The footer uses the last row placed on the page, or the current row when none was.
    const int linha = m_ultimaLinhaNaPagina >= 0 ? m_ultimaLinhaNaPagina : m_linhaAtual;
    const Contexto ctx = contexto(linha);
    preparaBanda(m_rel.rodapePagina, ctx);
    const double altura = m_rel.rodapePagina.altura;
    InstanciaBanda rod = constroi(m_rel.rodapePagina, ctx);
    // The footer is pinned to the bottom margin, however far down the body reached.
    if (!rod.vazia())
        colocaDireto(rod, m_rel.tamanhoPapel().height() - m_rel.margens.base - altura);
}

} // namespace vivez
