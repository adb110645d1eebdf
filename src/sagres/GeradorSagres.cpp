#include "sagres/GeradorSagres.h"

#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "platform/PastaProvisoria.h"
#include "text/UFuncoesTexto.h"

#include <algorithm>
#include <stdexcept>

namespace vivez {

// ---- Routines of the files ---------------------------------------------------

QString FormataNumeroEmpenho(const QString& numero, const QString& formato)
{
    const int n = int(numero.size());
    if (n < 6)
        return numero;
    if (formato == QLatin1String("D")) {
        if (n == 6)
            return numero;
        if (n == 7)
            return numero.at(3) == QLatin1Char('0') ? QStringLiteral("0") + numero.left(3) + numero.mid(4, 3)
                                                     : numero;
        return numero.left(4) + numero.mid(5, 3);
    }
    if (formato == QLatin1String("M"))
        return n == 6 ? QStringLiteral("0") + numero : numero;
    return numero;
}

// ---- ArquivoSagres ---------------------------------------------------------

ArquivoSagres::ArquivoSagres(ContextoSagres& ctx, int numero)
    : m_ctx(ctx), m_item(ItemCatalogo(numero))
{
    if (m_ctx.status)
        m_ctx.status->ESCREVE_ESTATUS(ARQ(), EstadoArquivoSagres::Preenchendo);
    // The new row is shown at once; a "Cancelar" seen here acts once this file is complete.
    m_ctx.processa();
    if (!m_arquivo.abre(caminho(), ArquivoTextoAnsi::Gravacao::Inteira))
        falhaArquivo();
    if (m_ctx.status)
        m_ctx.status->mostraTitulo(m_item.titulo);
}

void ArquivoSagres::falhaArquivo() const
{
    // The user knows the file by its name in the output folder.
    throw ErroSagres(m_arquivo.erro().replace(caminho(), m_ctx.CaminhoTXT + m_item.arquivo));
}

void ArquivoSagres::iniciaLinhas(int linhas)
{
    m_ctx.ARQUIVOEXPORTAR = true;
    if (m_ctx.status)
        m_ctx.status->iniciaParte(linhas);
}

void ArquivoSagres::erro(int seq, const QString& tipo, const QString& id, const QString& erro,
                         const QString& solucao)
{
    if (m_ctx.log)
        m_ctx.log->ESCREVE_ERRO(seq, tipo, id, erro, solucao);
    m_status = EstadoArquivoSagres::ComErros;
}

void ArquivoSagres::escreve(const RegistroSagres& r)
{
    const QString& t = r.conteudo();
    if (t.size() != m_item.tamanhoRegistro)
        throw ErroSagres(QStringLiteral("Registro de %1 com %2 caracteres em vez de %3.")
                             .arg(m_item.arquivo).arg(t.size()).arg(m_item.tamanhoRegistro));
    const bool ok = m_item.quebraLinha ? m_arquivo.escreveLinha(t) : m_arquivo.escreve(t);
    if (!ok)
        falhaArquivo();
    if (m_ctx.status)
        m_ctx.status->avancaParte();
}

void ArquivoSagres::conclui()
{
    if (!m_arquivo.fecha())
        falhaArquivo();
    if (m_ctx.status) {
        m_ctx.status->avancaTodos();
        m_ctx.status->ESCREVE_ESTATUS(ARQ(), m_status);
    }
    m_ctx.processa();
    if (m_ctx.Parar)
        throw CancelamentoSagres{};
}

// ---- RegistroGeradoresSagres -------------------------------------------------

namespace {
QList<GeradorArquivoSagres>& geradores()
{
    static QList<GeradorArquivoSagres> lista;
    return lista;
}
} // namespace

void RegistroGeradoresSagres::registra(const GeradorArquivoSagres& g)
{
    ItemCatalogo(g.numero);   // a number outside the catalogue is a programming error
    auto& l = geradores();
    auto it = std::lower_bound(l.begin(), l.end(), g.numero,
                               [](const GeradorArquivoSagres& a, int n) { return a.numero < n; });
    if (it != l.end() && it->numero == g.numero)
        throw std::logic_error("arquivo SAGRES com dois geradores");
    l.insert(it, g);
}

const GeradorArquivoSagres* RegistroGeradoresSagres::gerador(int numero)
{
    for (const GeradorArquivoSagres& g : geradores())
        if (g.numero == numero)
            return &g;
    return nullptr;
}

QList<const GeradorArquivoSagres*> RegistroGeradoresSagres::todos()
{
    QList<const GeradorArquivoSagres*> r;
    for (const GeradorArquivoSagres& g : geradores())
        r << &g;
    return r;
}

// ---- GeradorSagres ---------------------------------------------------------

void GeradorSagres::geraArquivo(int numero)
{
    const GeradorArquivoSagres* g = gerador(numero);
    if (!g)
        return;
    try {
        ArquivoSagres arq(m_ctx, numero);
        g->gera(arq);
        arq.conclui();
    } catch (const CancelamentoSagres&) {
        throw;   // the file is complete
    } catch (...) {
        // The file in hand failed: its status row says so; its temporary file
        // went with `arq`, so nothing is left under its court name.
        if (m_ctx.status)
            m_ctx.status->marcaFalha();
        throw;
    }
}

ResultadoGeracao GeradorSagres::executa()
{
    m_mensagemErro.clear();
    m_naoGerados = 0;
    // The files wait in a folder of the run's own until the last one is
    // complete. What runs killed in the folder left is put back first, and
    // again just before the files move in; what of it cannot be is told
    // (aviso()).
    m_aviso.clear();
    QStringList nomes;
    for (const ItemCatalogoSagres& item : CatalogoSagres())
        if (gerador(item.numero))
            nomes << m_ctx.PREFIXO + item.arquivo;
    PastaProvisoria pasta(m_ctx.pasta, nomes);
    if (!pasta.ok()) {
        m_aviso = pasta.aviso();
        m_mensagemErro = pasta.erro();
        return ResultadoGeracao::Falhou;
    }
    m_ctx.pastaGravacao = pasta.caminhoGravacao();
    if (m_ctx.status)
        m_ctx.status->definePastaGravacao(pasta.caminhoGravacao());
    const ResultadoGeracao r = geraTodos(pasta);
    m_aviso = pasta.aviso();
    m_ctx.pastaGravacao.clear();
    if (m_ctx.status) {
        m_ctx.status->definePastaGravacao(QString());
        if (r != ResultadoGeracao::Concluida)
            m_ctx.status->esqueceCaminhos();   // their files were not kept
    }
    // Unless it could not be put back as it was, which the message says.
    if (r == ResultadoGeracao::Falhou && pasta.destinoComoEra())
        m_mensagemErro += QStringLiteral("\n\nNenhum arquivo foi gravado: a pasta %1 ficou como estava antes da geração.")
                              .arg(m_ctx.pasta);
    return r;
}

ResultadoGeracao GeradorSagres::geraTodos(PastaProvisoria& pasta)
{
    try {
        for (const ItemCatalogoSagres& item : CatalogoSagres()) {
            if (gerador(item.numero)) {
                geraArquivo(item.numero);
                continue;
            }
            ++m_naoGerados;
            if (m_ctx.status) {
                m_ctx.status->naoGerado(m_ctx.PREFIXO + item.arquivo);
                m_ctx.status->avancaTodos();
            }
        }
    } catch (const CancelamentoSagres&) {
        return ResultadoGeracao::Cancelada;
    } catch (const Excecao& e) {
        m_mensagemErro = e.texto();
        return ResultadoGeracao::Falhou;
    } catch (const std::exception& e) {
        m_mensagemErro = QString::fromUtf8(e.what());
        return ResultadoGeracao::Falhou;
    }
    if (!pasta.confirma()) {
        m_mensagemErro = pasta.erro();
        return ResultadoGeracao::Falhou;
    }
    return ResultadoGeracao::Concluida;
}

QList<SelecaoSagres> GeradorSagres::selecoes(int numero) const
{
    const GeradorArquivoSagres* g = gerador(numero);
    return g && g->selecoes ? g->selecoes(m_ctx) : QList<SelecaoSagres>();
}

} // namespace vivez
