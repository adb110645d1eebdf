/*
 * Builds the report model. A Relatorio owns its fixed bands and its groups, each Banda owns its
 * components, and a sub-report component owns a nested Relatorio. Lookups by name ignore letter
 * case and search the bands in print order, descending into sub-reports, so a name used twice
 * resolves to the first one found. Contexto reads a field at its current row of the data source
 * that defineDados sets.
 */
#include "platform/report/Relatorio.h"

#include "platform/report/FonteClientDataSet.h"

namespace vivez {

// ------------------------------------------------------------------- Contexto

QVariant Contexto::valor(const QString& campo) const
{
    // No data, a row outside the source or an unknown column gives a null QVariant, so numero then
    // gives 0 and texto an empty string.
    if (!dados || linha < 0 || linha >= dados->linhas())
        return {};
    const int c = dados->coluna(campo);
    return c < 0 ? QVariant() : dados->valor(linha, c);
}

double Contexto::numero(const QString& campo) const
{
    return valor(campo).toDouble();
}

Dinheiro Contexto::dinheiro(const QString& campo) const
{
    // A value DeVariant cannot turn into an amount gives Dinheiro().
    return Dinheiro::DeVariant(valor(campo)).value_or(Dinheiro());
}

QString Contexto::texto(const QString& campo) const
{
    return valor(campo).toString();
}

// ----------------------------------------------------------------- Componente

Componente::Componente(TipoComponente t, const QString& n)
    : tipo(t)
    , nome(n)
{
}

Componente::~Componente() = default;

// ---------------------------------------------------------------------- Banda

Banda::Banda(TipoBanda t, const QString& n, double a)
    : tipo(t)
    , nome(n)
    , altura(a)
{
}

Componente& Banda::adiciona(TipoComponente tipo, const QString& nome, double x, double y, double larg, double alt)
{
    // Each component lives behind a unique_ptr, so the references these methods return stay valid
    // while the vector grows.
    m_componentes.push_back(std::make_unique<Componente>(tipo, nome));
    Componente& c = *m_componentes.back();
    c.area = QRectF(x, y, larg, alt);
    return c;
}

Componente& Banda::adicionaRotulo(const QString& nome, double x, double y, double larg, double alt,
                                  const QString& texto)
{
    Componente& c = adiciona(TipoComponente::Rotulo, nome, x, y, larg, alt);
    c.texto = texto;
    return c;
}

Componente& Banda::adicionaCampo(const QString& nome, const QString& campo, double x, double y, double larg,
                                 double alt, const QString& mascara)
{
    Componente& c = adiciona(TipoComponente::Campo, nome, x, y, larg, alt);
    c.campo = campo;
    c.mascara = mascara;
    return c;
}

Componente& Banda::adicionaSoma(const QString& nome, const QString& campo, double x, double y, double larg,
                                double alt, const QString& mascara)
{
    Componente& c = adiciona(TipoComponente::Calculo, nome, x, y, larg, alt);
    c.campo = campo;
    c.mascara = mascara;
    c.calculo = TipoCalculo::Soma;
    // Sums and counts are right-aligned so columns of figures line up.
    c.alinhamento = Alinhamento::Direita;
    return c;
}

Componente& Banda::adicionaContagem(const QString& nome, double x, double y, double larg, double alt,
                                    const QString& mascara)
{
    Componente& c = adiciona(TipoComponente::Calculo, nome, x, y, larg, alt);
    c.mascara = mascara;
    c.calculo = TipoCalculo::Contagem;
    c.alinhamento = Alinhamento::Direita;
    return c;
}

Componente& Banda::adicionaVariavel(const QString& nome, double x, double y, double larg, double alt,
                                    std::function<void(const Contexto&, QVariant&)> calcula,
                                    const QString& mascara)
{
    Componente& c = adiciona(TipoComponente::Variavel, nome, x, y, larg, alt);
    c.aoCalcular = std::move(calcula);
    c.mascara = mascara;
    return c;
}

Componente& Banda::adicionaMemo(const QString& nome, double x, double y, double larg, double alt,
                                const QString& texto)
{
    Componente& c = adiciona(TipoComponente::Memo, nome, x, y, larg, alt);
    c.texto = texto;
    // A memo wraps its text and grows its band to fit.
    c.quebraLinha = true;
    c.estica = true;
    return c;
}

Componente& Banda::adicionaLinha(const QString& nome, double x, double y, double larg, double alt)
{
    Componente& c = adiciona(TipoComponente::Linha, nome, x, y, larg, alt);
    // Vertical only for zero width and positive height: (10, 0, 0, 30) is vertical, while (10, 0,
    // 50, 0) and a 0 × 0 area are horizontal.
    c.vertical = larg == 0 && alt > 0;
    return c;
}

Componente& Banda::adicionaRetangulo(const QString& nome, double x, double y, double larg, double alt)
{
    return adiciona(TipoComponente::Retangulo, nome, x, y, larg, alt);
}

Componente& Banda::adicionaImagem(const QString& nome, double x, double y, double larg, double alt,
                                  const QImage& imagem)
{
    Componente& c = adiciona(TipoComponente::Imagem, nome, x, y, larg, alt);
    c.imagem = imagem;
    return c;
}

Componente& Banda::adicionaNumeroPagina(const QString& nome, double x, double y, double larg, double alt,
                                        const QString& formato)
{
    Componente& c = adiciona(TipoComponente::NumeroPagina, nome, x, y, larg, alt);
    // The page-number format is kept in `texto`.
    c.texto = formato;
    return c;
}

Relatorio& Banda::adicionaSubRelatorio(const QString& nome, double x, double y, double larg, double alt)
{
    Componente& c = adiciona(TipoComponente::SubRelatorio, nome, x, y, larg, alt);
    // The sub-report takes the component's name and lives as long as the component; the caller
    // fills it through the returned reference.
    c.m_sub = std::make_unique<Relatorio>(nome);
    return *c.m_sub;
}

Componente* Banda::componente(const QString& nome) const
{
    // Each component is checked before the sub-report it holds is searched, depth first, so an
    // outer name wins over an equal inner one.
    for (const auto& c : m_componentes) {
        if (c->nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
        if (c->subRelatorio())
            if (Componente* s = c->subRelatorio()->componente(nome))
                return s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------- Grupo

Grupo::Grupo(const QString& n)
    : nome(n)
    , cabecalho(TipoBanda::CabecalhoGrupo, QStringLiteral("Cabecalho") + n)
    , rodape(TipoBanda::RodapeGrupo, QStringLiteral("Rodape") + n)
{
}

// ------------------------------------------------------------------ Relatorio

QSizeF TamanhoPapel(Papel papel, Orientacao orientacao)
{
    // A4 is 210 × 297 mm, the other paper 215.9 × 279.4 mm.
    const QSizeF retrato = papel == Papel::A4 ? QSizeF(210.0, 297.0) : QSizeF(215.9, 279.4);
    // Landscape swaps the sides: A4 becomes 297 × 210 mm.
    return orientacao == Orientacao::Retrato ? retrato : retrato.transposed();
}

Relatorio::Relatorio(const QString& n)
    : nome(n)
    , titulo(TipoBanda::Titulo, QStringLiteral("Titulo"))
    , cabecalhoPagina(TipoBanda::CabecalhoPagina, QStringLiteral("CabecalhoPagina"))
    , detalhe(TipoBanda::Detalhe, QStringLiteral("Detalhe"))
    , sumario(TipoBanda::Sumario, QStringLiteral("Sumario"))
    , rodapePagina(TipoBanda::RodapePagina, QStringLiteral("RodapePagina"))
{
}

Relatorio::~Relatorio() = default;

void Relatorio::defineDados(const ClientDataSet& dataset)
{
    m_dados = std::make_shared<FonteClientDataSet>(dataset);
}

Grupo& Relatorio::adicionaGrupo(const QString& n, const QString& campo)
{
    m_grupos.push_back(std::make_unique<Grupo>(n));
    m_grupos.back()->campo = campo;
    return *m_grupos.back();
}

Grupo* Relatorio::grupo(const QString& n) const
{
    for (const auto& g : m_grupos)
        if (g->nome.compare(n, Qt::CaseInsensitive) == 0)
            return g.get();
    return nullptr;
}

std::vector<Banda*> Relatorio::bandas()
{
    // Print order: title, page header, group headers outermost first, detail, group footers
    // innermost first, summary, page footer. With groups A then B: CabecalhoA, CabecalhoB,
    // Detalhe, RodapeB, RodapeA.
    std::vector<Banda*> r{&titulo, &cabecalhoPagina};
    for (auto& g : m_grupos)
        r.push_back(&g->cabecalho);
    r.push_back(&detalhe);
    for (auto it = m_grupos.rbegin(); it != m_grupos.rend(); ++it)
        r.push_back(&(*it)->rodape);
    r.push_back(&sumario);
    r.push_back(&rodapePagina);
    return r;
}

std::vector<const Banda*> Relatorio::bandas() const
{
    std::vector<const Banda*> r;
    // Built from the non-const list so both overloads keep one order; the pointers are only
    // collected.
    for (Banda* b : const_cast<Relatorio*>(this)->bandas())
        r.push_back(b);
    return r;
}

Componente* Relatorio::componente(const QString& n) const
{
    // Bands are searched in print order, so the title's components come before the detail's.
    for (const Banda* b : bandas())
        if (Componente* c = b->componente(n))
            return c;
    return nullptr;
}

Banda* Relatorio::banda(const QString& n)
{
    for (Banda* b : bandas())
        if (b->nome.compare(n, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void Relatorio::defineTexto(const QString& n, const QString& texto)
{
    Componente* c = componente(n);
    // Throws, where a template names an unknown component only with a warning.
    if (!c)
        throw ErroRelatorio(QStringLiteral("Componente não encontrado no relatório: ") + n);
    c->texto = texto;
}

void Relatorio::defineVisivel(const QString& n, bool visivel)
{
    Componente* c = componente(n);
    if (!c)
        throw ErroRelatorio(QStringLiteral("Componente não encontrado no relatório: ") + n);
    c->visivel = visivel;
}

QSizeF Relatorio::tamanhoPapel() const
{
    return TamanhoPapel(papel, orientacao);
}

double Relatorio::larguraUtil() const
{
    // Paper width less both side margins: A4 portrait with 10 mm each side gives 190 mm.
    return tamanhoPapel().width() - margens.esquerda - margens.direita;
}

} // namespace vivez
