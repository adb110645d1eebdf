// The run of the COP file: checks, settings, the sections in order through
// one writer, the status list and the result message.
#include "reports/GeradorCop.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/Mensagens.h"
#include "platform/Meses.h"
#include "platform/TextoAnsi.h"

#include <QFile>

#include <cstdlib>

namespace vivez {

namespace {

// Title of the run's informational messages.
const QString Atencao = QStringLiteral("Atenção");

} // namespace

// ---- routines -----------------------------------------------------------------

bool PeriodoDoMesCop(const QString& textoMes, int ano, QDate& inicio, QDate& fim)
{
    // Both dates are cleared first, so a false return leaves them invalid.
    inicio = fim = QDate();
    auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // The month comes from the first two characters, which must be digits: "03" followed by
    // anything gives March of ano, while "3" or "M3" fails, as does "13".
    if (textoMes.size() < 2 || !digito(textoMes.at(0)) || !digito(textoMes.at(1)))
        return false;
    const int mes = textoMes.left(2).toInt();
    if (mes < 1 || mes > 12)
        return false;
    const Periodo p = MesCalendario(mes, ano);
    inicio = p.inicio;
    fim = p.fim;
    return inicio.isValid() && fim.isValid();
}

// The settings file sits in the directory returned for code "D".
QString CaminhoCOP4320()
{
    return CaminhoPorCodigo(QStringLiteral("D")) + QStringLiteral("COP4320.ini");
}

// ---- status list ------------------------------------------------------------------

QString legendaEstadoCop(EstadoSecaoCop e)
{
    switch (e) {
    case EstadoSecaoCop::Falhou: return QStringLiteral("Dados incorretos no arquivo");
    case EstadoSecaoCop::Gerada: return QStringLiteral("Gerado com Sucesso");
    case EstadoSecaoCop::Preenchendo: return QStringLiteral("Sendo Preenchido");
    case EstadoSecaoCop::SemInformacao: return QStringLiteral("Nenhuma Informação Encontrada");
    }
    // Reached only for a value outside the four states.
    return {};
}

// Preenchendo opens a new last line for a section and every other state updates that last line, so
// each section must start with Preenchendo; with an empty list the call does nothing.
// SemInformacao changes only the state, leaving count, date and errors empty.
void StatusCop::ESCREVE_ESTATUS(const QString& ARQ, EstadoSecaoCop CONDICAO, int QuantasLin, int Erros)
{
    if (CONDICAO == EstadoSecaoCop::Preenchendo) {
        LinhaStatusCop l;
        l.arquivo = ARQ;
        l.estado = EstadoSecaoCop::Preenchendo;
        m_linhas << l;
        emit linhaAcrescentada(int(m_linhas.size()) - 1);
        return;
    }
    if (m_linhas.isEmpty())
        return;
    const int i = int(m_linhas.size()) - 1;
    LinhaStatusCop& l = m_linhas[i];
    if (CONDICAO == EstadoSecaoCop::SemInformacao) {
        l.estado = EstadoSecaoCop::SemInformacao;
    } else {
        l.linhas = QString::number(QuantasLin);
        l.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        l.erros = QString::number(Erros);
        l.estado = CONDICAO;
    }
    emit linhaAlterada(i);
}

// Only a line still being filled turns Falhou, that is, the section that was open when the run
// stopped.
void StatusCop::marcaFalha()
{
    if (m_linhas.isEmpty() || m_linhas.last().estado != EstadoSecaoCop::Preenchendo)
        return;
    m_linhas.last().estado = EstadoSecaoCop::Falhou;
    emit linhaAlterada(int(m_linhas.size()) - 1);
}

void StatusCop::limpa()
{
    m_linhas.clear();
    emit listaLimpa();
}

void StatusCop::iniciaTodos(int maximo)
{
    m_todos = 0;
    m_maximoTodos = maximo;
    emit todosMudou(0, maximo);
}

void StatusCop::avancaTodos()
{
    ++m_todos;
    emit todosMudou(m_todos, m_maximoTodos);
}

void StatusCop::iniciaParte(int maximo)
{
    m_parte = 0;
    m_maximoParte = maximo;
    m_percentualParte = 0;
    emit parteMudou(0, maximo);
}

// Signals only when the whole percentage changes or the part ends: with 1000 records it fires once
// every 10, and with a maximum of 0 the percentage is 100; the multiplication is done in 64 bits.
void StatusCop::avancaParte()
{
    ++m_parte;
    const int p = m_maximoParte > 0 ? int(qint64(m_parte) * 100 / m_maximoParte) : 100;
    if (p != m_percentualParte || m_parte == m_maximoParte) {
        m_percentualParte = p;
        emit parteMudou(m_parte, m_maximoParte);
    }
}

void StatusCop::zera()
{
    // A percentage of -1 makes the next avancaParte signal whatever it computes; the maxima are
    // kept.
    m_todos = m_parte = 0;
    m_percentualParte = -1;
    emit todosMudou(0, m_maximoTodos);
    emit parteMudou(0, m_maximoParte);
    mostraTitulo(QString());
}

// ---- the run --------------------------------------------------------------------

GeradorCop::GeradorCop(Conexao* conexao, StatusCop& status) : m_conexao(conexao), m_status(status) {}

void GeradorCop::geraArquivo(const ContextoCop& ctx, const QString& caminho)
{
    // Written whole: the file of an earlier run stays under the chosen name
    // until this run's file is complete and takes its place.
    if (caminho.trimmed().isEmpty())
        throw ErroCop(QStringLiteral("Informe o caminho do arquivo."));
    ArquivoTextoAnsi arquivo;
    if (!arquivo.abre(caminho, ArquivoTextoAnsi::Gravacao::Inteira))
        throw ErroCop(arquivo.erro());

    // One status line per section, in SecoesCop order; iniciaParte(0) clears the part counter
    // until the row count is known.
    const QList<SecaoCop>& secoes = SecoesCop();
    m_status.iniciaTodos(int(secoes.size()));
    for (const SecaoCop& s : secoes) {
        const QString legenda = s.legenda();
        m_status.ESCREVE_ESTATUS(legenda, EstadoSecaoCop::Preenchendo, 0, 0);
        m_status.mostraTitulo(QString::fromUtf8(s.titulo));
        m_status.iniciaParte(0);
        if (processa)
            processa();

        Consulta q(ctx.conexao);
        q.ParamCheck = true;
        q.setSQL(s.sql(ctx));
        const QVariantMap valores = ctx.parametros();
        // Each parameter the section's SQL declares takes the context value of the same name; a
        // name missing from parametros() gets an empty QVariant.
        for (Parametro& p : q.Params())
            p.setValue(valores.value(p.nome));
        q.Open();

        int escritos = 0;
        const bool comLinhas = !q.IsEmpty();
        if (comLinhas) {
            m_status.iniciaParte(q.RecordCount());
            for (q.First(); !q.Eof(); q.Next()) {
                // A section may skip a row by returning no record; progress still advances for it.
                if (const std::optional<RegistroFixo> r = s.registro(ctx, q)) {
                    const QString& t = r->conteudo();
                    // Records are fixed width: any length other than the section's tamanho stops
                    // the whole run.
                    if (t.size() != s.tamanho)
                        throw ErroCop(QStringLiteral("Registro de %1 com %2 caracteres em vez de %3.")
                                          .arg(legenda)
                                          .arg(t.size())
                                          .arg(s.tamanho));
                    if (!arquivo.escreveLinha(t))
                        throw ErroCop(arquivo.erro());
                    ++escritos;
                }
                m_status.avancaParte();
            }
        }
        q.Close();
        m_status.avancaTodos();
        // A section whose query had rows counts as generated even if every row was skipped; the
        // error count is always written as 0.
        m_status.ESCREVE_ESTATUS(legenda, comLinhas ? EstadoSecaoCop::Gerada : EstadoSecaoCop::SemInformacao,
                                 escritos, 0);
        if (processa)
            processa();
    }
    // Closing completes the whole-file write, and its failure is reported like any other.
    if (!arquivo.fecha())
        throw ErroCop(arquivo.erro());
}

GeradorCop::Fim GeradorCop::executa(const EscolhasCop& e)
{
    // Each run starts from a clear status list, message and focus, so a stop leaves only its own
    // m_foco.
    m_foco = Controle::Nenhum;
    m_mensagemErro.clear();
    m_status.limpa();
    m_status.zera();

    // The entity: chosen, and a whole number.
    const QString empresa = e.empresa.trimmed();
    if (empresa.isEmpty()) {
        Mensagens::informa(Atencao, QStringLiteral("Escolha uma Entidade Antes de Continuar!"));
        m_foco = Controle::Empresa;
        return Fim::Parada;
    }
    bool numero = false;
    // toLongLong rejects anything but a whole number, e.g. "12a" or "1.5".
    const qlonglong codigo = empresa.toLongLong(&numero);
    if (!numero) {
        Mensagens::informa(Atencao, QStringLiteral("O Código da Entidade Contábil Deve Ser um Número Inteiro!"));
        m_foco = Controle::Empresa;
        return Fim::Parada;
    }

    // The period: both typed dates win over the month.
    ContextoCop ctx;
    ctx.conexao = m_conexao;
    ctx.empresa = codigo;
    // Only a complete pair counts: a single typed date falls back to the month's dates.
    if (e.dataInicio.isValid() && e.dataFim.isValid()) {
        ctx.inicio = e.dataInicio;
        ctx.fim = e.dataFim;
    } else if (e.inicioMes.isValid() && e.fimMes.isValid()) {
        ctx.inicio = e.inicioMes;
        ctx.fim = e.fimMes;
    } else {
        Mensagens::informa(Atencao, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
        m_foco = Controle::Mes;
        return Fim::Parada;
    }

    try {
        // The choices not saved do not stop the run: the user is told.
        ArquivoIni ini(CaminhoCOP4320());
        // The writes stop at the first that fails; its error is shown and the run goes on.
        if (!(ini.escreveTexto(SecaoCOP4320, QStringLiteral("EMPRESA"), e.empresa)
              && ini.escreveTexto(SecaoCOP4320, QStringLiteral("NOME"), e.nome)
              && ini.escreveTexto(SecaoCOP4320, QStringLiteral("REFERENCIA"), e.referencia)
              && ini.escreveTexto(SecaoCOP4320, QStringLiteral("CAMINHO"), e.caminho)))
            Mensagens::erro(QStringLiteral("VIV-EZ"), ini.erro());

        ctx.ano = e.ano;
        // With no year chosen, MEXER of the first CADCLI row is used.
        if (ctx.ano.isEmpty()) {
            Consulta cli(m_conexao);
            cli.setSQL(QStringLiteral("SELECT MEXER FROM CADCLI"));
            cli.Open();
            ctx.ano = cli.FieldByName(QStringLiteral("MEXER")).AsString();
        }
        geraArquivo(ctx, e.caminho);
    } catch (const Excecao& ex) {
        m_mensagemErro = ex.texto();
    } catch (const std::exception& ex) {
        m_mensagemErro = QString::fromLocal8Bit(ex.what());
    }
    // A caught error marks the open section failed before the counters reset, then reports that no
    // file was made.
    if (!m_mensagemErro.isEmpty()) {
        m_status.marcaFalha();
        m_status.zera();
        Mensagens::erro(QStringLiteral("Erro"), m_mensagemErro + QStringLiteral("\n\nO Arquivo Não Foi Gerado!"));
        return Fim::Falhou;
    }
    Mensagens::informa(Atencao, QStringLiteral("Arquivo Gerado Com Sucesso!\n") + e.caminho);
    m_status.zera();
    return Fim::Gerado;
}

} // namespace vivez
