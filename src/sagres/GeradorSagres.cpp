#include "sagres/GeradorSagres.h"

#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "text/UFuncoesTexto.h"

#include <QFile>

#include <algorithm>

namespace vivez {

// ---- RegistroSagres --------------------------------------------------------

void RegistroSagres::campo(QStringView valor, int largura)
{
    // Cut or padded with blanks on the right to exactly `largura` characters.
    const qsizetype n = std::min<qsizetype>(valor.size(), largura);
    m_texto.append(valor.first(n));
    if (n < largura)
        m_texto.resize(m_texto.size() + (largura - n), u' ');
}

RegistroSagres& RegistroSagres::zeros()
{
    m_texto.append(QLatin1String("000000"));
    return *this;
}

RegistroSagres& RegistroSagres::fixo(const QString& literal, int largura)
{
    campo(literal, largura);
    return *this;
}

RegistroSagres& RegistroSagres::branco(const QString& valor, int largura)
{
    campo(valor, largura);
    return *this;
}

RegistroSagres& RegistroSagres::texto(const QString& valor, int largura)
{
    campo(LimpaTexto(valor), largura);
    return *this;
}

RegistroSagres& RegistroSagres::codigo(const QString& valor, int largura)
{
    campo(FormataCodigo(valor, largura), largura);
    return *this;
}

RegistroSagres& RegistroSagres::codigoSinal(const QString& valor, int largura)
{
    campo(FormataCodigoSinal(valor, largura), largura);
    return *this;
}

RegistroSagres& RegistroSagres::zerosEsquerda(const QString& valor, int largura)
{
    campo(CompletaZerosEsquerda(valor, largura), largura);
    return *this;
}

RegistroSagres& RegistroSagres::zerosDireita(const QString& valor, int largura)
{
    campo(CompletaZerosDireita(valor, largura), largura);
    return *this;
}

RegistroSagres& RegistroSagres::valor(Dinheiro v, int largura)
{
    // A comma as decimal separator stays in the field; a full stop is taken
    // out by FormataCodigo, and the two decimals are then implied.
    campo(FormataCodigo(FormataValor(v, 2), largura), largura);
    return *this;
}

RegistroSagres& RegistroSagres::data(const QDate& d)
{
    campo(FormataDataDDMMAAAA(d.isNull() ? QDate(1899, 12, 30) : d), 8);
    return *this;
}

// ---- ArquivoSagres ---------------------------------------------------------

ArquivoSagres::ArquivoSagres(ContextoSagres& ctx, int numero)
    : m_ctx(ctx), m_item(ItemCatalogo(numero))
{
    if (m_ctx.status)
        m_ctx.status->ESCREVE_ESTATUS(ARQ(), QStringLiteral("2"));
    // The new row is shown at once; a "Cancelar" seen here acts once this file is complete.
    m_ctx.processa();
    const QString c = caminho();
    if (QFile::exists(c) && !QFile::remove(c))
        throw ErroSagres(QStringLiteral("Não foi possível apagar o arquivo %1 para gerá-lo novamente.").arg(c));
    if (!m_arquivo.abre(c))
        throw ErroSagres(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(c, m_arquivo.erro()));
    if (m_ctx.status)
        m_ctx.status->mostraTitulo(m_item.titulo);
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
    m_status = QStringLiteral("0");
}

void ArquivoSagres::escreve(const RegistroSagres& r)
{
    const QString& t = r.conteudo();
    if (t.size() != m_item.tamanhoRegistro)
        throw ErroSagres(QStringLiteral("Registro de %1 com %2 caracteres em vez de %3.")
                             .arg(m_item.arquivo).arg(t.size()).arg(m_item.tamanhoRegistro));
    const bool ok = m_item.quebraLinha ? m_arquivo.escreveLinha(t) : m_arquivo.escreve(t);
    if (!ok)
        throw ErroSagres(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(caminho(), m_arquivo.erro()));
    if (m_ctx.status)
        m_ctx.status->avancaParte();
}

void ArquivoSagres::conclui()
{
    if (m_ctx.status)
        m_ctx.status->avancaTodos();
    if (!m_arquivo.fecha())
        throw ErroSagres(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(caminho(), m_arquivo.erro()));
    if (m_ctx.status)
        m_ctx.status->ESCREVE_ESTATUS(ARQ(), m_status);
    m_ctx.processa();
    if (m_ctx.Parar)
        throw CancelamentoSagres{};
}

// ---- GeradorSagres ---------------------------------------------------------

GeradorSagres::Metodo GeradorSagres::gerador(int numero)
{
    // Files of later groups join the run when their generator is listed here.
    switch (numero) {
    case 1: return &GeradorSagres::Orcamento;
    case 2: return &GeradorSagres::UnidadeOrcamentaria;
    case 3: return &GeradorSagres::Programas;
    case 4: return &GeradorSagres::Acao;
    case 5: return &GeradorSagres::Dotacao;
    case 6: return &GeradorSagres::ElencoContas;
    case 7: return &GeradorSagres::CadastroContas;
    default: return nullptr;
    }
}

void GeradorSagres::geraArquivo(int numero)
{
    if (const Metodo m = gerador(numero))
        (this->*m)();
}

ResultadoGeracao GeradorSagres::executa()
{
    m_mensagemErro.clear();
    try {
        for (const ItemCatalogoSagres& item : CatalogoSagres())
            geraArquivo(item.numero);
    } catch (const CancelamentoSagres&) {
        return ResultadoGeracao::Cancelada;
    } catch (const Excecao& e) {
        m_mensagemErro = e.texto();
        return ResultadoGeracao::Falhou;
    } catch (const std::exception& e) {
        m_mensagemErro = QString::fromUtf8(e.what());
        return ResultadoGeracao::Falhou;
    }
    return ResultadoGeracao::Concluida;
}

Consulta GeradorSagres::seleciona(const QString& sql) const
{
    Consulta c(m_ctx.conexao);
    c.ParamCheck = false;   // the selections carry no parameters
    c.setSQL(sql);
    c.Open();
    return c;
}

} // namespace vivez
